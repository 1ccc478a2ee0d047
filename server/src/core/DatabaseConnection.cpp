#include "DatabaseConnection.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QUuid>
#include <chrono>
#include <mutex>
#include <sqlite3.h>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

// SQLite counts every allocation under one process-wide lock unless told not to
// before it starts; with a connection per thread that lock is what the threads
// would queue on.
void configureSqliteOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

constexpr std::chrono::milliseconds BusyWaitLimit{5000};

// SQLite's own busy time-out sleeps 1, 2, 5, 10 … 100 ms between tries, while the
// writer ahead of us holds the lock for a fraction of a millisecond: under load the
// workers slept more than they worked. These tries start at 20 µs and grow to 1.3 ms.
int waitBriefly(void*, int attempt)
{
    using namespace std::chrono;
    thread_local steady_clock::time_point since;
    if (attempt == 0)
        since = steady_clock::now();
    if (steady_clock::now() - since >= BusyWaitLimit)
        return 0;
    std::this_thread::sleep_for(microseconds(20) * (1 << std::min(attempt, 6)));
    return 1;
}

bool useShortBusyWaits(const QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3* const connection = *static_cast<sqlite3* const*>(handle.constData());
    return connection && sqlite3_busy_handler(connection, &waitBriefly, nullptr) == SQLITE_OK;
}

} // namespace

DatabaseConnection::DatabaseConnection(const DatabaseTarget& target)
    : m_name(u"tsr-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces)), m_target(target)
{
}

DatabaseConnection::~DatabaseConnection()
{
    m_kept.clear(); // statements first: they hold the driver's handles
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
        configureSqliteOnce();
        db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_name);
        db.setDatabaseName(m_target.sqliteFile);
    }
    m_handle = db;
    if (!db.open()) {
        *error = db.lastError().text();
        return false;
    }
    // Other threads and processes (the demo controls) write too: wait for their lock.
    if (!m_target.isPostgres() && !useShortBusyWaits(db)) {
        *error = u"cannot set the wait for SQLite's lock"_s;
        return false;
    }
    // PostgreSQL planned most kept statements again at every use (a custom plan looked
    // cheaper than the generic one), which cost more than running them; every statement
    // here finds its rows by ids through an index, which the generic plan does too.
    const QStringList setup =
        m_target.isPostgres()
            ? QStringList{u"SET client_min_messages TO warning"_s, u"SET plan_cache_mode TO force_generic_plan"_s}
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

bool DatabaseConnection::isAlive() const
{
    QSqlQuery probe(m_handle);
    // Inside a failed PostgreSQL transaction every statement is refused until its
    // ROLLBACK, on a connection that is fine: that refusal still means alive.
    return probe.exec(u"SELECT 1"_s) || probe.lastError().nativeErrorCode() == u"25P02"_s;
}

QSqlQuery DatabaseConnection::prepared(const QString& sql, QString* error)
{
    if (const auto kept = m_kept.find(sql); kept != m_kept.end()) {
        QSqlQuery query = std::move(kept.value());
        m_kept.erase(kept);
        return query;
    }
    QSqlQuery query(handle());
    // Forward-only saves SQLite a row cache; Qt's PostgreSQL driver would stream such
    // a result instead of fetching it whole.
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
