#pragma once

#include "core/DatabaseTarget.h"

#include <QString>
#include <QStringList>

// The store a test server runs on. SQLite in its data directory, unless the tests
// run with TSR_TEST_STORE=postgresql (CTest's *_postgresql variants, inside a
// throw-away cluster whose address libpq's PG* variables give): then each test
// server gets a fresh PostgreSQL database of its own.
class TestStore {
public:
    TestStore();
    ~TestStore();

    TestStore(const TestStore&) = delete;
    TestStore& operator=(const TestStore&) = delete;

    static bool usesPostgres();
    // Creates the database on first use; empty for SQLite.
    QStringList serverArguments();
    // Where a test that opens the store itself finds it (SQLite: sqliteFile);
    // nullopt when PostgreSQL is asked for but cannot be had.
    std::optional<DatabaseTarget> target(const QString& sqliteFile);
    QString errorString() const { return m_error; }

private:
    bool create();

    QString m_name;
    QString m_url;
    QString m_error;
};
