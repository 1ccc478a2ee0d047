#pragma once

#include <QString>

// A throw-away PostgreSQL database for the benchmarks, in the cluster PGHOST names.
// Created empty (UTF-8, C collation) on construction, dropped with its connections
// when it goes.
class ScratchPostgres {
public:
    ScratchPostgres();
    ~ScratchPostgres();
    ScratchPostgres(const ScratchPostgres&) = delete;
    ScratchPostgres& operator=(const ScratchPostgres&) = delete;

    QString name() const { return m_name; }
    // The server's --database value for it.
    QString url() const;

    // True when a cluster is at hand (PGHOST set).
    static bool available();
    // Without a cluster, runs this program again inside a throw-away one (pg_virtualenv,
    // from postgresql-common) and does not return; returns when there is a cluster
    // already, no pg_virtualenv, or the exec failed.
    static void reexecInsideCluster(int argc, char** argv);

private:
    static void admin(const QString& statement);

    QString m_name;
};
