#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

// One SQLite connection. Every statement goes through run() with bound values;
// SQL text is never assembled from request data.
class Database {
public:
    static std::unique_ptr<Database> open(const QString& fileName, QString* error);
    ~Database();

    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QSqlQuery run(const QString& sql, const QVariantList& binds = {}) const;
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& binds = {}) const;
    qint64 insert(const QString& sql, const QVariantList& binds = {}) const;
    bool exists(const QString& sql, const QVariantList& binds = {}) const;

    // Runs fn inside a transaction; rolls back when fn throws.
    void transaction(const std::function<void()>& fn) const;

    QString fileName() const { return m_fileName; }

private:
    Database(QString connectionName, QString fileName);

    QString m_connectionName;
    QString m_fileName;
};
