/*
 * Turns committed live events into the arrived signal, the same for both databases. Once the
 * connection is open, PostgreSQL takes the notification path and SQLite the timer path; one feed
 * never uses both. A failed open or subscription is logged and leaves the feed silent, while the
 * process goes on.
 */
#include "LiveFeed.h"
#include "LiveEventLog.h"
#include "core/DatabaseConnection.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

LiveFeed::LiveFeed(DatabaseTarget target, QObject* parent) : QObject(parent), m_target(std::move(target)) {}

LiveFeed::~LiveFeed() = default;

void LiveFeed::start()
{
    // Opened here rather than in the constructor, because a Qt SQL connection may be used only on
    // the thread that created it.
    m_connection = std::make_unique<DatabaseConnection>(m_target);
    QString problem;
    if (!m_connection->open(&problem)) {
        qWarning("tessara-data-server: the live channel hears no changes: %s", qPrintable(problem));
        return;
    }
    if (m_target.isPostgres()) {
        listen();
        return;
    }
    // What was written before the start is old news: only later rows are passed on.
    QSqlQuery newest(m_connection->handle());
    if (newest.exec(u"SELECT COALESCE(MAX(id), 0) FROM live_events"_s) && newest.next())
        m_lastId = newest.value(0).toLongLong();
    m_dataVersion = dataVersion();
    connect(&m_poll, &QTimer::timeout, this, &LiveFeed::poll);
    m_poll.start(PollMilliseconds);
}

void LiveFeed::listen()
{
    QSqlDriver* driver = m_connection->handle().driver();
    connect(driver, &QSqlDriver::notification, this, &LiveFeed::notified);
    if (!driver->subscribeToNotification(QString::fromLatin1(LiveEventLog::Channel)))
        qWarning("tessara-data-server: the live channel hears no changes: %s", qPrintable(driver->lastError().text()));
}

void LiveFeed::notified(const QString& name, QSqlDriver::NotificationSource, const QVariant& payload)
{
    if (name != QLatin1StringView(LiveEventLog::Channel))
        return;
    const QString text = payload.toString();
    // "7 {"kind":"booking","seq":3}" gives doctor 7 and the frame after the space. Only the first
    // space splits, so spaces inside the frame survive; a payload with no space, or starting with
    // one, is dropped.
    const qsizetype space = text.indexOf(u' ');
    if (space <= 0)
        return;
    const QByteArray frame = text.sliced(space + 1).toUtf8();
    // The payload carries the number only inside the JSON; a frame that does not parse gives 0.
    const qint64 seq = QJsonDocument::fromJson(frame).object().value(u"seq"_s).toInteger();
    emit arrived(text.first(space).toLongLong(), seq, frame);
}

qint64 LiveFeed::dataVersion() const
{
    QSqlQuery query(m_connection->handle());
    // -1 stands for a version that could not be read.
    return query.exec(u"PRAGMA data_version"_s) && query.next() ? query.value(0).toLongLong() : -1;
}

void LiveFeed::poll()
{
    const qint64 version = dataVersion();
    if (version == m_dataVersion)
        return;
    // Noted before the rows are read: a commit that lands in between changes the version again, so
    // the next tick looks once more.
    m_dataVersion = version;
    QSqlQuery rows(m_connection->handle());
    rows.prepare(u"SELECT id, doctor_id, seq, frame FROM live_events WHERE id > ? ORDER BY id"_s);
    rows.addBindValue(m_lastId);
    if (!rows.exec()) {
        qWarning("tessara-data-server: live events not read: %s", qPrintable(rows.lastError().text()));
        return;
    }
    while (rows.next()) {
        // Moves on with each row, so a later poll does not pass it on again.
        m_lastId = rows.value(0).toLongLong();
        emit arrived(rows.value(1).toLongLong(), rows.value(2).toLongLong(), rows.value(3).toString().toUtf8());
    }
}
