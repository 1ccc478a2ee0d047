#pragma once

class Clock;
class Database;
class LoginThrottle;
class MediaStore;
class PageTickets;
class PasswordPool;
class PublicUrls;
class Sessions;
class Settings;
class QObject;

// The services a request handler may use; owned by ServerApp for the server's life.
struct ServerContext {
    const Database& db;
    const Clock& clock;
    const PublicUrls& urls;
    const Settings& settings;
    const MediaStore& media;
    const Sessions& sessions;
    const PageTickets& tickets;
    LoginThrottle& throttle;
    PasswordPool& passwords;
    // Continuations that touch the database after a password check run in this
    // object's thread, the one that owns the database connection.
    QObject* databaseOwner;
    bool strict = false;
};
