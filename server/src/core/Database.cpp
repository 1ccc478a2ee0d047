#include "Database.h"
#include "DatabaseError.h"

#include <QSqlError>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;

Database::Database(QString connectionName, QString fileName)
    : m_connectionName(std::move(connectionName)), m_fileName(std::move(fileName))
{
}

Database::~Database()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

std::unique_ptr<Database> Database::open(const QString& fileName, QString* error)
{
    const QString name = u"tsr-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
    db.setDatabaseName(fileName);
    // A second process (the demo controls) writes to the same file: wait for its lock.
    db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=5000"_s);
    std::unique_ptr<Database> result(new Database(name, fileName));
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        return nullptr;
    }
    try {
        result->run(u"PRAGMA journal_mode=WAL"_s);
        result->run(u"PRAGMA foreign_keys=ON"_s);
        result->run(u"PRAGMA synchronous=NORMAL"_s);
    } catch (const DatabaseError& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return nullptr;
    }
    return result;
}

QSqlQuery Database::run(const QString& sql, const QVariantList& binds) const
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    if (!query.prepare(sql))
        throw DatabaseError(u"prepare failed: %1 [%2]"_s.arg(query.lastError().text(), sql));
    for (const QVariant& value : binds) {
        // A null QString would bind as SQL NULL; texts in this schema are never NULL.
        if (value.typeId() == QMetaType::QString && value.toString().isNull())
            query.addBindValue(QString(u""_s));
        else
            query.addBindValue(value);
    }
    if (!query.exec())
        throw DatabaseError(u"exec failed: %1 [%2]"_s.arg(query.lastError().text(), sql));
    return query;
}

QVariant Database::scalar(const QString& sql, const QVariantList& binds) const
{
    QSqlQuery query = run(sql, binds);
    return query.next() ? query.value(0) : QVariant();
}

qint64 Database::insert(const QString& sql, const QVariantList& binds) const
{
    return run(sql, binds).lastInsertId().toLongLong();
}

bool Database::exists(const QString& sql, const QVariantList& binds) const
{
    return run(sql, binds).next();
}

void Database::transaction(const std::function<void()>& fn) const
{
    // BEGIN IMMEDIATE takes the write lock up front, so two processes never deadlock
    // upgrading read locks.
    run(u"BEGIN IMMEDIATE"_s);
    try {
        fn();
    } catch (...) {
        run(u"ROLLBACK"_s);
        throw;
    }
    run(u"COMMIT"_s);
}
