/*
 * Gives a test server its own PostgreSQL database, or leaves it on SQLite. serverArguments() and
 * target() create the database on the first call that needs it and reuse its URL afterwards, so
 * through one object a server and a test that opens the store itself meet in the same data. The
 * destructor drops what was created.
 */
#include "TestStore.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;

namespace {

// A connection to the cluster's maintenance database, for CREATE and DROP DATABASE.
bool runOnCluster(const QString& statement, QString* error)
{
    const QString connection = u"tsr-test-admin-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QPSQL"_s, connection);
        db.setDatabaseName(u"postgres"_s); // host, port, user and password from PG* variables
        if (db.open()) {
            QSqlQuery query(db);
            ok = query.exec(statement);
            if (!ok)
                *error = query.lastError().text();
        } else {
            *error = db.lastError().text();
        }
    }
    // Qt wants the QSqlDatabase and QSqlQuery objects of a connection gone before it is removed;
    // the inner block ends their lives first.
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

} // namespace

TestStore::TestStore() = default;

TestStore::~TestStore()
{
    // Set only once CREATE DATABASE has succeeded, so there is nothing to drop for SQLite or after
    // a failed create().
    if (m_name.isEmpty())
        return;
    QString ignored;
    // FORCE ends sessions still open on the database, which would otherwise make the drop fail.
    runOnCluster(u"DROP DATABASE IF EXISTS %1 WITH (FORCE)"_s.arg(m_name), &ignored);
}

bool TestStore::usesPostgres()
{
    return qEnvironmentVariable("TSR_TEST_STORE") == u"postgresql"_s;
}

QStringList TestStore::serverArguments()
{
    if (!usesPostgres())
        return {};
    // A filled m_url means the database exists; a failed create() leaves it empty.
    if (m_url.isEmpty() && !create())
        return {};
    return {u"--database"_s, m_url};
}

std::optional<DatabaseTarget> TestStore::target(const QString& sqliteFile)
{
    if (!usesPostgres())
        return DatabaseTarget::sqlite(sqliteFile);
    if (m_url.isEmpty() && !create())
        return std::nullopt;
    return DatabaseTarget::fromUrl(m_url, &m_error);
}

bool TestStore::create()
{
    // The name is ours (random hex), never outside input.
    const QString name = u"tsr_"_s + QUuid::createUuid().toString(QUuid::Id128);
    // C collation: text order as SQLite compares, byte by byte.
    if (!runOnCluster(u"CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'"_s.arg(name),
                      &m_error))
        return false;
    m_name = name;
    const QString host = qEnvironmentVariable("PGHOST", u"localhost"_s);
    const QString port = qEnvironmentVariable("PGPORT", u"5432"_s);
    const QString user = qEnvironmentVariable("PGUSER", u"postgres"_s);
    m_url = u"postgresql://%1@%2:%3/%4"_s.arg(user, host, port, name);
    return true;
}
