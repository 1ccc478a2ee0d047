#pragma once

#include <QString>
#include <QStringList>

// The few places where SQLite and PostgreSQL SQL differ. Statements are written
// for SQLite; the schema words and the date arithmetic are translated here, so one
// set of migrations and queries serves both stores.
class SqlDialect {
public:
    enum class Kind { Sqlite, Postgres };

    explicit SqlDialect(Kind kind) : m_kind(kind) {}

    Kind kind() const { return m_kind; }
    bool isPostgres() const { return m_kind == Kind::Postgres; }

    // CREATE TABLE text with SQLite column types, in this store's types.
    QString schema(const QString& statement) const;
    // An INSERT whose new row id is read back from the statement's result.
    QString insertReturningId(const QString& insert) const;
    // What opens a transaction that holds the store's write lock until COMMIT.
    QStringList beginWrite() const;
    // "yyyy-MM-dd hh:mm:ss" text of `dateTime` (such text) plus `minutes` minutes.
    QString addMinutes(const QString& dateTime, const QString& minutes) const;
    // Whole minutes from `from` to `to`, both "yyyy-MM-dd hh:mm:ss" texts. The
    // expressions appear in the order given, so ? placeholders in them bind in order.
    QString minutesBetween(const QString& from, const QString& to) const;

private:
    Kind m_kind;
};
