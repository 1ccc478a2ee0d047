#pragma once

#include <QString>

class Database;

// Key-value settings of the service: the opening data (notice, versions, links)
// and server-private values such as the page-ticket secret.
class Settings {
public:
    explicit Settings(const Database& db);

    QString value(const QString& key, const QString& fallback = {}) const;
    void setValue(const QString& key, const QString& value) const;
    // Stores value unless the key has one, and returns the value that is stored; the
    // same for every thread and server that races to set it.
    QString valueOrInsert(const QString& key, const QString& value) const;
    // Returns the random 256-bit secret stored under key, made and stored on first use
    // (the first one stays when threads or servers race).
    QByteArray secret(const QString& key) const;

private:
    const Database& m_db;
};
