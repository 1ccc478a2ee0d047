#pragma once

#include "ServerBuildSettings.h"

#include <QDateTime>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <optional>

// Everything the command line decides, for serving and for the demo controls.
struct ServerOptions {
    enum class Command { Serve, SimulateMessage, SimulateBooking, SimulateWarning, SimulatePraise, Opening };
    // What a simulated patient message carries.
    enum class MessageKind { Text, Picture, Voice };

    Command command = Command::Serve;
    QString host = QStringLiteral("127.0.0.1");
    int port = ServerBuildSettings::DefaultPort;
    QString dataDir = QStringLiteral("tessara-data");
    bool seed = false;
    bool reset = false;
    bool strict = false;
    bool journal = false;
    QString publicUrl; // empty: http://HOST:PORT
    QString database;  // empty: the SQLite file in dataDir; else postgresql://…
    int workers = 0;   // threads that answer requests; 0: one per core, at most 8
    static constexpr int MaxWorkers = 64;
    int idleTimeoutSeconds = 30;
    int headTimeoutSeconds = 10;
    int maxConnections = 512;
    int maxConnectionsPerAddress = 32;
    // Live channel connections are counted apart: they stay open for a whole session.
    int maxLiveConnections = 20000;
    int maxLiveConnectionsPerAddress = 8;
    // Ping interval and pong timeout of the live channel; shorter only in tests.
    int livePingSeconds = 25;
    int liveTimeoutSeconds = 60;
    // Proxies whose X-Forwarded-For names the client (sign-in throttle, connection shares).
    QList<QHostAddress> trustedProxies;
    std::optional<QDateTime> now;

    // simulate …
    qint64 patient = 0;
    qint64 doctor = 0; // 0: the demo doctor
    QString text;
    MessageKind messageKind = MessageKind::Text;
    qint64 post = 0; // simulate praise

    // opening …
    std::optional<QString> notice;
    bool allow = false;
    std::optional<QString> versionAndroid;
    std::optional<QString> versionIos;
};
