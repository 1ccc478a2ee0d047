#pragma once

#include "core/DatabaseTarget.h"

#include <QObject>
#include <QSqlDriver>
#include <QTimer>
#include <memory>

class DatabaseConnection;

// Hears the live events every process commits, on a connection of its own (in the
// thread it lives in, which needs an event loop): PostgreSQL notifies them; on SQLite
// the feed looks at PRAGMA data_version every PollMilliseconds, which changes only
// when another connection committed, and reads the new rows of live_events then.
class LiveFeed : public QObject {
    Q_OBJECT
public:
    explicit LiveFeed(DatabaseTarget target, QObject* parent = nullptr);
    ~LiveFeed() override;

    // Opens the connection and starts hearing; call on the feed's own thread.
    void start();

    static constexpr int PollMilliseconds = 60;

signals:
    // frame: the event's JSON text, as the client receives it.
    void arrived(qint64 doctor, qint64 seq, const QByteArray& frame);

private:
    void listen();
    void notified(const QString& name, QSqlDriver::NotificationSource source, const QVariant& payload);
    void poll();
    qint64 dataVersion() const;

    const DatabaseTarget m_target;
    std::unique_ptr<DatabaseConnection> m_connection;
    QTimer m_poll{this}; // a child, so it moves to the feed's thread with it
    qint64 m_dataVersion = -1;
    qint64 m_lastId = 0; // SQLite: the newest live_events row already passed on
};
