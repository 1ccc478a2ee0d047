#include "DatabaseConnection.h"

#include <QSqlError>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;

DatabaseConnection::DatabaseConnection(const DatabaseTarget& target)
    : m_name(u"tsr-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces)), m_target(target)
{
}

DatabaseConnection::~DatabaseConnection()
{
    // Statements first: they hold the driver's handles.
    m_lent.clear();
    m_kept.clear();
    // Held rather than looked up by name: the thread that opened it may have ended.
    if (m_handle.isOpen())
        m_handle.close();
    m_handle = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

bool DatabaseConnection::open(QString* error)
{
    QSqlDatabase db;
    if (m_target.isPostgres()) {
        db = QSqlDatabase::addDatabase(u"QPSQL"_s, m_name);
        db.setHostName(m_target.host);
        db.setPort(m_target.port);
        db.setUserName(m_target.user);
        db.setDatabaseName(m_target.name);
        db.setConnectOptions(m_target.connectOptions); // the password comes from PGPASSWORD / PGPASSFILE
    } else {
        db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_name);
        db.setDatabaseName(m_target.sqliteFile);
        // Other threads and processes (the demo controls) write too: wait for their lock.
        db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=5000"_s);
    }
    m_handle = db;
    if (!db.open()) {
        *error = db.lastError().text();
        return false;
    }
    const QStringList setup =
        m_target.isPostgres()
            ? QStringList{u"SET client_min_messages TO warning"_s}
            : QStringList{u"PRAGMA journal_mode=WAL"_s, u"PRAGMA foreign_keys=ON"_s, u"PRAGMA synchronous=NORMAL"_s};
    for (const QString& statement : setup) {
        QSqlQuery query(db);
        if (!query.exec(statement)) {
            *error = query.lastError().text();
            return false;
        }
    }
    return true;
}

QSqlDatabase DatabaseConnection::handle() const
{
    return m_handle;
}

QSqlQuery DatabaseConnection::prepared(const QString& sql, QString* error)
{
    if (const auto kept = m_kept.find(sql); kept != m_kept.end()) {
        QSqlQuery query = std::move(kept.value());
        m_kept.erase(kept);
        return query;
    }
    QSqlQuery query(handle());
    // Forward-only saves SQLite a row cache. Qt's PostgreSQL driver streams such a
    // result and drops its rest when the connection runs another statement, which
    // would cut short a loop that queries per row; it must fetch whole results.
    query.setForwardOnly(!m_target.isPostgres());
    if (!query.prepare(sql)) {
        *error = query.lastError().text();
        return QSqlQuery();
    }
    return query;
}

void DatabaseConnection::keep(const QString& sql, QSqlQuery query)
{
    query.finish(); // an unfinished SELECT would hold SQLite's read snapshot open
    if (m_kept.size() >= MaxKeptStatements && !m_kept.contains(sql))
        m_kept.clear();
    m_kept.insert(sql, std::move(query));
}

void DatabaseConnection::lend(const QString& sql, const QSqlQuery& query)
{
    // A partly read SQLite SELECT holds its read snapshot until it is reset, so it
    // stays with the caller alone; a PostgreSQL result is complete on the client.
    if (m_borrowingDepth == 0 || (query.isSelect() && !m_target.isPostgres()))
        return;
    m_lent.append({sql, query});
}

void DatabaseConnection::endBorrowing()
{
    if (--m_borrowingDepth > 0)
        return;
    QList<QPair<QString, QSqlQuery>> lent;
    lent.swap(m_lent);
    for (auto& [sql, query] : lent) {
        if (!m_kept.contains(sql))
            keep(sql, std::move(query));
    }
}
