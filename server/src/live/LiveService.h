#pragma once

#include "core/DatabaseTarget.h"

#include <QThread>

class Database;
class LiveFeed;
class Sessions;

// The live channel's side of the process: the feed on a thread of its own, and what
// every serving thread's LiveConnections needs to sign its connections in and to ping them.
class LiveService {
public:
    struct Settings {
        int pingSeconds = 25;
        int timeoutSeconds = 60;
    };

    LiveService(const Database& db, const Sessions& sessions, Settings settings);
    ~LiveService();

    LiveService(const LiveService&) = delete;
    LiveService& operator=(const LiveService&) = delete;

    const Database& db() const { return m_db; }
    const Sessions& sessions() const { return m_sessions; }
    const Settings& settings() const { return m_settings; }
    // Lives on the feed's thread: connect to its signal, never call it.
    const LiveFeed* feed() const { return m_feed; }

    static constexpr const char* Path = "/quorina/live";

private:
    const Database& m_db;
    const Sessions& m_sessions;
    const Settings m_settings;
    QThread m_thread;
    LiveFeed* m_feed = nullptr;
};
