#pragma once

class Clock;
class Database;
class LoginThrottle;
class MediaStore;
class PageTickets;
class PublicUrls;
class Sessions;
class Settings;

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
    bool strict = false;
};
