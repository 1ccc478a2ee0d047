#pragma once

class Database;

// Brings a database file up to the schema this server expects. Each step runs in
// its own transaction and bumps schema_version, so an interrupted upgrade resumes
// where it stopped and two processes opening the same file never apply a step twice.
class Migrations {
public:
    static int latestVersion();
    static int currentVersion(const Database& db);
    // Throws DatabaseError, also when the file was written by a newer server.
    static void apply(const Database& db);
};
