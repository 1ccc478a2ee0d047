#pragma once

class Clock;
class Database;
class DeviceCookies;
class LoginThrottle;
class MediaStore;
class PageTickets;
class PasswordPool;
class PublicUrls;
class Sessions;
class Settings;
class QThreadPool;

// The services a request handler may use; owned by ServerApp for the server's life.
struct ServerContext {
    const Database& db;
    const Clock& clock;
    const PublicUrls& urls;
    const Settings& settings;
    const MediaStore& media;
    const Sessions& sessions;
    const PageTickets& tickets;
    const DeviceCookies& devices;
    LoginThrottle& throttle;
    PasswordPool& passwords;
    // The request workers: the steps that touch the database after a password check
    // run there, on a thread with its own connection, never on a hashing thread.
    QThreadPool* databaseThreads;
    bool strict = false;
};
