#pragma once

#include "DatabaseTarget.h"
#include "SqlDialect.h"

#include <QHash>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QThread>
#include <QVariant>
#include <functional>
#include <memory>

class DatabaseConnection;

// The store: an SQLite file or a PostgreSQL database. Each thread gets its own
// connection, opened on first use, and reuses the statements it has prepared: what
// run() returns is a copy of the outcome, so the statement is free again at once.
// Every statement goes through run() with bound values; SQL text is never
// assembled from request data.
class Database {
public:
    static std::unique_ptr<Database> open(const QString& sqliteFile, QString* error);
    static std::unique_ptr<Database> open(const DatabaseTarget& target, QString* error);
    ~Database();

    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QSqlQuery run(const QString& sql, const QVariantList& binds = {}) const;
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& binds = {}) const;
    // The columns of the first row, or an empty list when there is no row.
    QVariantList firstRow(const QString& sql, const QVariantList& binds = {}) const;
    // Inserts one row into a table with an `id` column and returns the new id.
    qint64 insert(const QString& sql, const QVariantList& binds = {}) const;
    bool exists(const QString& sql, const QVariantList& binds = {}) const;
    // A statement that takes no values and cannot be prepared everywhere (schema,
    // transaction control).
    void execute(const QString& sql) const;

    // Runs fn inside a transaction that holds the write lock; rolls back when fn throws.
    void transaction(const std::function<void()>& fn) const;

    // --reset: removes every table (SQLite files are deleted by DataDirectory instead).
    void dropEverything() const;

    const SqlDialect& dialect() const { return m_dialect; }
    const DatabaseTarget& target() const { return m_target; }
    QString fileName() const { return m_target.sqliteFile; }

private:
    explicit Database(DatabaseTarget target);

    DatabaseConnection& connection() const;
    QSqlQuery exec(DatabaseConnection& connection, const QString& sql, const QVariantList& binds) const;
    // Throws when sql may write while this process's SQLite WAL index has failed (MappedFileGuard).
    void refuseWriteOnLostIndex(const QString& sql) const;
    void forgetIfLost(DatabaseConnection& connection) const;
    // Runs a statement whose result is read here, then keeps it for reuse.
    template <typename Read> auto consume(const QString& sql, const QVariantList& binds, Read read) const;

    DatabaseTarget m_target;
    SqlDialect m_dialect;
    mutable QMutex m_mutex;
    mutable QHash<QThread*, std::shared_ptr<DatabaseConnection>> m_connections;
};
