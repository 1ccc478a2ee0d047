/*
 * Runs SQL for many threads against one SQLite file or PostgreSQL database. Statements with bound
 * values go through consume(), which takes the calling thread's connection, runs the statement in
 * exec(), reads the outcome and hands the statement back for reuse; execute() bypasses that path
 * for unprepared text. Failed statements surface as DatabaseError. The mutex guards only the
 * connection map. Since a connection belongs to its thread, a transaction covers just the
 * statements issued from the thread that began it.
 */
#include "Database.h"
#include "BufferedResult.h"
#include "DatabaseConnection.h"
#include "DatabaseError.h"
#include "MappedFileGuard.h"

#include <QMutexLocker>
#include <QSqlError>
#include <QSqlRecord>

using namespace Qt::Literals::StringLiterals;

Database::Database(DatabaseTarget target)
    : m_target(std::move(target)),
      m_dialect(m_target.isPostgres() ? SqlDialect::Kind::Postgres : SqlDialect::Kind::Sqlite)
{
}

Database::~Database() = default;

std::unique_ptr<Database> Database::open(const QString& sqliteFile, QString* error)
{
    return open(DatabaseTarget::sqlite(sqliteFile), error);
}

std::unique_ptr<Database> Database::open(const DatabaseTarget& target, QString* error)
{
    std::unique_ptr<Database> db(new Database(target));
    try {
        db->connection(); // fails now rather than on the first request
    } catch (const DatabaseError& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return nullptr;
    }
    return db;
}

// Two threads cannot race to open the same entry, because each looks up and inserts only its own
// key. The map's shared_ptr owns the connection, so the returned reference holds until
// forgetIfLost() removes the entry. A failed open inserts nothing, so the next call tries again.
DatabaseConnection& Database::connection() const
{
    QThread* const thread = QThread::currentThread();
    {
        const QMutexLocker lock(&m_mutex);
        if (const auto found = m_connections.constFind(thread); found != m_connections.constEnd())
            return **found;
    }
    // Opened outside the lock: a slow network connect must not hold up other threads.
    auto connection = std::make_shared<DatabaseConnection>(m_target);
    QString problem;
    if (!connection->open(&problem))
        throw DatabaseError(u"cannot open %1: %2"_s.arg(m_target.describe(), problem));
    const QMutexLocker lock(&m_mutex);
    m_connections.insert(thread, connection);
    return *connection;
}

void Database::refuseWriteOnLostIndex(const QString& sql) const
{
    if (m_dialect.isPostgres() || !MappedFileGuard::tripped())
        return;
    // Anything that does not start with SELECT counts as a write: "  select 1" passes, while a
    // WITH query or a BEGIN is refused. ROLLBACK has to pass, or transaction() could not undo its
    // work after the refusal at COMMIT.
    const QStringView statement = QStringView(sql).trimmed();
    if (statement.startsWith(u"SELECT"_s, Qt::CaseInsensitive) || statement.compare(u"ROLLBACK"_s) == 0)
        return;
    throw DatabaseError(u"write refused: the shared-memory file %1-shm of the database can no longer be written "
                        u"(restart the server once it can) [%2]"_s.arg(m_target.sqliteFile, sql));
}

QSqlQuery Database::exec(DatabaseConnection& connection, const QString& sql, const QVariantList& binds) const
{
    refuseWriteOnLostIndex(sql);
    QString failure;
    {
        QString problem;
        QSqlQuery query = connection.prepared(sql, &problem);
        if (!problem.isEmpty()) {
            failure = u"prepare failed: %1 [%2]"_s.arg(problem, sql);
        } else {
            for (int i = 0; i < binds.size(); ++i) {
                const QVariant& value = binds[i];
                // A null QString would bind as SQL NULL; texts in this schema are never NULL.
                if (value.typeId() == QMetaType::QString && value.toString().isNull())
                    query.bindValue(i, QString(u""_s));
                else
                    query.bindValue(i, value);
            }
            if (query.exec())
                return query;
            failure = u"exec failed: %1 [%2]"_s.arg(query.lastError().text(), sql);
        }
    } // the statement goes before its connection may
    forgetIfLost(connection);
    throw DatabaseError(failure);
}

void Database::forgetIfLost(DatabaseConnection& connection) const
{
    // A lost PostgreSQL connection (server restarted, connection ended) does not come
    // back by itself: the thread's next statement opens a new one.
    if (!m_dialect.isPostgres() || connection.isAlive())
        return;
    qWarning("tessara-data-server: lost the connection to %s; opening a new one", qPrintable(m_target.describe()));
    // Dropping the map entry destroys the connection, so the caller's reference is dead
    // afterwards. Both callers let go of their query first and then only throw.
    const QMutexLocker lock(&m_mutex);
    m_connections.remove(QThread::currentThread());
}

// The callback must copy out what it needs, because keep() resets the query right after it. When
// exec() throws, the statement is not kept and its next use prepares it anew.
template <typename Read> auto Database::consume(const QString& sql, const QVariantList& binds, Read read) const
{
    DatabaseConnection& c = connection();
    QSqlQuery query = exec(c, sql, binds);
    auto result = read(query);
    c.keep(sql, std::move(query));
    return result;
}

QSqlQuery Database::run(const QString& sql, const QVariantList& binds) const
{
    return consume(sql, binds, [](QSqlQuery& query) { return QSqlQuery(new BufferedResult(query)); });
}

QVariant Database::scalar(const QString& sql, const QVariantList& binds) const
{
    return consume(sql, binds, [](QSqlQuery& query) { return query.next() ? query.value(0) : QVariant(); });
}

QVariantList Database::firstRow(const QString& sql, const QVariantList& binds) const
{
    return consume(sql, binds, [](QSqlQuery& query) {
        QVariantList values;
        if (query.next()) {
            for (int i = 0; i < query.record().count(); ++i)
                values.append(query.value(i));
        }
        return values;
    });
}

qint64 Database::insert(const QString& sql, const QVariantList& binds) const
{
    // On PostgreSQL the rewritten text returns the id as a row, and that text is also the key
    // under which the statement is kept. SQLite reports the id through the driver instead. On
    // PostgreSQL, 0 means that no row came back.
    if (m_dialect.isPostgres()) {
        return consume(m_dialect.insertReturningId(sql), binds,
                       [](QSqlQuery& query) { return query.next() ? query.value(0).toLongLong() : qint64(0); });
    }
    return consume(sql, binds, [](QSqlQuery& query) { return query.lastInsertId().toLongLong(); });
}

bool Database::exists(const QString& sql, const QVariantList& binds) const
{
    return consume(sql, binds, [](QSqlQuery& query) { return query.next(); });
}

void Database::execute(const QString& sql) const
{
    refuseWriteOnLostIndex(sql);
    DatabaseConnection& c = connection();
    QString failure;
    {
        // Runs outside the kept statements, and its scope closes before forgetIfLost() may destroy
        // the connection.
        QSqlQuery query(c.handle());
        if (query.exec(sql))
            return;
        failure = u"exec failed: %1 [%2]"_s.arg(query.lastError().text(), sql);
    }
    forgetIfLost(c);
    throw DatabaseError(failure);
}

// The begin statements run outside the try, so a failed one is not followed by a ROLLBACK. SQLite
// has no nested BEGIN: a call from inside fn throws there, and the outer transaction rolls back
// unless fn swallows the exception.
void Database::transaction(const std::function<void()>& fn) const
{
    // The write lock is taken up front (SQLite: BEGIN IMMEDIATE), so two writers never
    // deadlock upgrading read locks and a check-then-write inside fn stays true.
    for (const QString& statement : m_dialect.beginWrite())
        execute(statement);
    try {
        fn();
        // A transaction during which the WAL index was lost is rolled back, not committed.
        refuseWriteOnLostIndex(u"COMMIT"_s);
    } catch (...) {
        execute(u"ROLLBACK"_s);
        throw;
    }
    execute(u"COMMIT"_s);
}

void Database::dropEverything() const
{
    // CASCADE takes the schema's tables along; the empty schema is created again so that new
    // tables have a place to go.
    if (m_dialect.isPostgres()) {
        execute(u"DROP SCHEMA IF EXISTS public CASCADE"_s);
        execute(u"CREATE SCHEMA public"_s);
    }
}
