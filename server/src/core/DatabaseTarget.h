#pragma once

#include <QString>
#include <optional>

// Where the data lives: the embedded SQLite file of --data-dir, or a PostgreSQL
// database named by --database postgresql://USER@HOST:PORT/NAME.
struct DatabaseTarget {
    enum class Kind { Sqlite, Postgres };

    Kind kind = Kind::Sqlite;
    QString sqliteFile;
    QString host;
    int port = 5432;
    QString user;
    QString name;
    QString connectOptions; // libpq options from the URL's query, e.g. sslmode=require

    static DatabaseTarget sqlite(const QString& fileName);
    // nullopt (with *problem) for anything but a password-free postgresql:// URL.
    static std::optional<DatabaseTarget> fromUrl(const QString& url, QString* problem);
    // --database when given, else the SQLite file.
    static std::optional<DatabaseTarget> choose(const QString& databaseUrl, const QString& sqliteFile,
                                                QString* problem);

    bool isPostgres() const { return kind == Kind::Postgres; }
    // For messages: never includes a secret.
    QString describe() const;
};
