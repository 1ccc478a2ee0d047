#pragma once

#include "DatabaseTarget.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

// One thread's connection to the store, with the statements it has prepared.
// Used only from the thread that opened it (a Qt SQL rule).
class DatabaseConnection {
public:
    explicit DatabaseConnection(const DatabaseTarget& target);
    ~DatabaseConnection();

    DatabaseConnection(const DatabaseConnection&) = delete;
    DatabaseConnection& operator=(const DatabaseConnection&) = delete;

    bool open(QString* error);
    QSqlDatabase handle() const;

    // A prepared statement of this text: a kept one when it is free, else a new one.
    QSqlQuery prepared(const QString& sql, QString* error);
    // The caller is done with it: it is reset and kept for the next use of `sql`.
    void keep(const QString& sql, QSqlQuery query);
    // The caller may still read it; kept once the current borrowing scope ends.
    void lend(const QString& sql, const QSqlQuery& query);

    // Between beginBorrowing() and endBorrowing() (one request) statements handed
    // out by run() are lent; outside, they belong to the caller alone.
    void beginBorrowing() { ++m_borrowingDepth; }
    void endBorrowing();

    static constexpr int MaxKeptStatements = 256;

private:
    QString m_name;
    DatabaseTarget m_target;
    QSqlDatabase m_handle;
    QHash<QString, QSqlQuery> m_kept;
    QList<QPair<QString, QSqlQuery>> m_lent;
    int m_borrowingDepth = 0;
};
