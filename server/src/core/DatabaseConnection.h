#pragma once

#include "DatabaseTarget.h"

#include <QHash>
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
    // Whether the connection still answers (asked after a statement failed).
    bool isAlive() const;

    // A prepared statement of this text: a kept one when it is free, else a new one.
    QSqlQuery prepared(const QString& sql, QString* error);
    // Done with it: it is reset and kept for the next use of `sql`.
    void keep(const QString& sql, QSqlQuery query);

    static constexpr int MaxKeptStatements = 256;

private:
    QString m_name;
    DatabaseTarget m_target;
    QSqlDatabase m_handle;
    QHash<QString, QSqlQuery> m_kept;
};
