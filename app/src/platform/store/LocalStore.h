#pragma once

#include <QString>
#include <QVariant>

#include <memory>

class QSettings;

// A named key-value store in the app's data directory (INI file), written
// out only when flush() is called.
class LocalStore {
public:
    static std::unique_ptr<LocalStore> open(const QString& name);
    static void setDataDirectory(const QString& dir);
    static QString dataDirectory();
    ~LocalStore();

    QString value(const QString& key) const;
    bool contains(const QString& key) const;
    void setValue(const QString& key, const QString& value);
    void remove(const QString& key);
    void clear();
    void flush();
    QString filePath() const;

private:
    explicit LocalStore(const QString& path);
    std::unique_ptr<QSettings> m_settings;
};
