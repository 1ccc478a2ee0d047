/*
 * Creates and drops a uniquely named database through short administrative connections to the
 * "postgres" database. A program calls reexecInsideCluster early, since a successful exec starts
 * it again from main.
 */
#include "ScratchPostgres.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUuid>

#include <cstdio>
#include <unistd.h>
#include <vector>

using namespace Qt::Literals::StringLiterals;

// Id128 gives 32 hex digits without braces or dashes, so the name needs no quoting in SQL.
ScratchPostgres::ScratchPostgres() : m_name(u"tsr_bench_"_s + QUuid::createUuid().toString(QUuid::Id128))
{
    // template0 is the template that accepts an encoding and locale different from its own.
    admin(u"CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'"_s.arg(m_name));
}

ScratchPostgres::~ScratchPostgres()
{
    admin(u"DROP DATABASE IF EXISTS %1 WITH (FORCE)"_s.arg(m_name));
}

QString ScratchPostgres::url() const
{
    return u"postgresql://%1@%2:%3/%4"_s.arg(qEnvironmentVariable("PGUSER", u"postgres"_s),
                                             qEnvironmentVariable("PGHOST", u"localhost"_s),
                                             qEnvironmentVariable("PGPORT", u"5432"_s), m_name);
}

bool ScratchPostgres::available()
{
    return !qEnvironmentVariableIsEmpty("PGHOST");
}

void ScratchPostgres::reexecInsideCluster(int argc, char** argv)
{
    if (available() || !qEnvironmentVariableIsEmpty("TSR_BENCH_NO_CLUSTER"))
        return;
    const QString virtualenv = QStandardPaths::findExecutable(u"pg_virtualenv"_s);
    if (virtualenv.isEmpty())
        return;
    // The environment survives the exec, so the restarted program cannot try again and loop.
    qputenv("TSR_BENCH_NO_CLUSTER", "1");
    std::vector<char*> arguments{const_cast<char*>("pg_virtualenv"), const_cast<char*>("-t")};
    for (int i = 0; i < argc; ++i)
        arguments.push_back(argv[i]);
    arguments.push_back(nullptr);
    ::execv(virtualenv.toLocal8Bit().constData(), arguments.data());
}

void ScratchPostgres::admin(const QString& statement)
{
    {
        // The inner scope destroys the handle and its query before removeDatabase, which expects
        // the connection to be out of use. A failed statement is printed and the program goes on.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QPSQL"_s, u"bench-admin"_s);
        db.setDatabaseName(u"postgres"_s);
        if (!db.open() || !QSqlQuery(db).exec(statement))
            std::fprintf(stderr, "bench: %s: %s\n", qPrintable(statement), qPrintable(db.lastError().text()));
    }
    QSqlDatabase::removeDatabase(u"bench-admin"_s);
}
