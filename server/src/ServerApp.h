#pragma once

#include "core/ServerOptions.h"

#include <QString>
#include <memory>

class Clock;
class Database;
class Journal;
class LiveService;
class LoginThrottle;
class MediaStore;
class PageTickets;
class PasswordPool;
class PublicUrls;
class RequestDispatcher;
class RequestWorkers;
class Sessions;
class DeviceCookies;
class ServingThreads;
class Settings;
struct ServerContext;

// The serving process: opens (and with --reset first deletes) the database, migrates
// and seeds it, listens, and wires the services into the dispatcher.
class ServerApp {
public:
    explicit ServerApp(ServerOptions options);
    ~ServerApp();

    bool start(QString* error);
    quint16 port() const;
    // http://HOST:PORT/ — what the first line on stdout announces.
    QString listeningUrl() const;

private:
    bool openDatabase(QString* error);
    bool checkWritable(const QString& file, QString* error) const;
    bool listen(QString* error);
    void buildServices();
    // --workers: threads that answer requests, and as many that serve connections.
    int threadCount() const;

    ServerOptions m_options;
    std::unique_ptr<Clock> m_clock;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<MediaStore> m_media;
    std::unique_ptr<Sessions> m_sessions;
    std::unique_ptr<PageTickets> m_tickets;
    std::unique_ptr<DeviceCookies> m_devices;
    std::unique_ptr<LoginThrottle> m_throttle;
    std::unique_ptr<PublicUrls> m_urls;
    std::unique_ptr<ServerContext> m_context;
    std::unique_ptr<Journal> m_journal;
    std::unique_ptr<RequestDispatcher> m_dispatcher;
    std::unique_ptr<PasswordPool> m_passwords; // before the workers: their sign-ins wait for its checks
    std::unique_ptr<RequestWorkers> m_workers; // after the dispatcher: waits for its requests when destroyed
    std::unique_ptr<LiveService> m_live;
    std::unique_ptr<ServingThreads> m_serving; // last: stops serving before anything it uses goes
};
