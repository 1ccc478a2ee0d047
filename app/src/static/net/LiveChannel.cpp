/*
 * Keeps one live connection to the data server and turns its numbered frames into LiveEvents
 * signals. open() makes the channel and connectNow() the connection; text goes through onText() to
 * onHello() or onEvent(), and `m_sequence` outlives connections so that missed frames show up as a
 * gap. A break leads through onBreak() to a delayed connectNow(), while a 404 ends the attempts.
 * When events may have been missed, resync() is emitted, after a pause as a debt in `m_resyncOwed`
 * that the next hello, break or refusal pays.
 */
#include "LiveChannel.h"

#include "net/Http.h"
#include "net/LiveSocket.h"
#include "static/GlobalConstant.h"
#include "static/net/LiveEvents.h"
#include "system/Application.h"
#include "time/Scheduler.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

namespace {

constexpr int MAX_DOUBLINGS = 6;                     // 1 s << 6 is past the 60 s cap
constexpr double MAX_EXACT_SEQ = 9007199254740992.0; // 2^53: beyond it a JSON number loses integers

const QString HELLO = QStringLiteral("hello");

std::unique_ptr<LiveChannel>& openChannel()
{
    static std::unique_ptr<LiveChannel> channel;
    return channel;
}

// The live address that answered 404 in this run.
QUrl& absentAddress()
{
    static QUrl address;
    return address;
}

qint64 uniformJitter(qint64 capMs)
{
    // The upper end of bounded() is excluded, so the added 1 makes the cap itself possible: a cap
    // of 1000 gives 0 to 1000.
    return QRandomGenerator::global()->bounded(int(capMs) + 1);
}

// The frame's number: a whole number from 0 up, else none.
std::optional<qint64> sequenceOf(const QJsonObject& frame)
{
    const QJsonValue seq = frame.value(QStringLiteral("seq"));
    if (!seq.isDouble())
        return std::nullopt;
    const double value = seq.toDouble();
    if (value < 0 || value > MAX_EXACT_SEQ || value != std::floor(value))
        return std::nullopt;
    return qint64(value);
}

// A member that names something: non-empty text, else empty.
QString nameIn(const QJsonObject& frame, const QString& member)
{
    const QJsonValue value = frame.value(member);
    return value.isString() ? value.toString() : QString();
}

// Tells the hub what an event names; an unknown kind, or one without the member it needs, tells nothing.
void tellHub(const QJsonObject& frame)
{
    LiveEvents& hub = LiveEvents::hub();
    const QString kind = nameIn(frame, QStringLiteral("kind"));
    if (kind == QLatin1String("message")) {
        if (const QString uid = nameIn(frame, QStringLiteral("uid")); !uid.isEmpty())
            emit hub.messageArrived(uid);
    } else if (kind == QLatin1String("question")) {
        if (const QString tabid = nameIn(frame, QStringLiteral("tabid")); !tabid.isEmpty())
            emit hub.questionsChanged(tabid);
    } else if (kind == QLatin1String("booking")) {
        emit hub.bookingsChanged();
    } else if (kind == QLatin1String("warning")) {
        emit hub.warningsChanged();
    } else if (kind == QLatin1String("counts")) {
        emit hub.countsChanged();
    }
}

} // namespace

void LiveChannel::open(Jitter jitter)
{
    if (openChannel() || !LiveSocket::instance())
        return;
    const QUrl dataServer(GlobalConstant::nDataServerURL);
    const QUrl address = addressFor(dataServer);
    if (address.isEmpty() || address == absentAddress())
        return;
    openChannel().reset(new LiveChannel(dataServer, jitter ? std::move(jitter) : Jitter(uniformJitter)));
    openChannel()->connectNow();
}

void LiveChannel::close()
{
    openChannel().reset();
}

void LiveChannel::endRun()
{
    close();
    absentAddress() = QUrl();
}

LiveChannel* LiveChannel::current()
{
    return openChannel().get();
}

QUrl LiveChannel::addressFor(const QUrl& dataServer)
{
    const QString scheme = dataServer.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return {};
    // Resolving a relative name replaces what follows the last slash: a path of /app/ or
    // /app/index.php becomes /app/live, but /app becomes /live.
    QUrl address = dataServer.resolved(QUrl(QStringLiteral("live")));
    address.setScheme(scheme == QLatin1String("https") ? QStringLiteral("wss") : QStringLiteral("ws"));
    return address;
}

LiveChannel::LiveChannel(const QUrl& dataServer, Jitter jitter)
    : m_dataServer(dataServer), m_address(addressFor(dataServer)), m_jitter(std::move(jitter))
{
    if (Application* app = Application::slot.find()) {
        connect(app, &Application::backgrounded, this, &LiveChannel::pause);
        connect(app, &Application::activated, this, &LiveChannel::resume);
    }
}

LiveChannel::~LiveChannel()
{
    dropConnection();
}

void LiveChannel::connectNow()
{
    LiveSocket* socket = LiveSocket::instance();
    if (!socket || m_absent || m_paused)
        return;
    // Only one connection is held at a time; the old one is cut off first so its late signals
    // cannot disturb the new one.
    dropConnection();
    Http* http = Http::slot.find();
    const QByteArray cookie = http ? http->cookieHeader(m_dataServer) : QByteArray();
    LiveConnection* connection = socket->connectTo(m_address, cookie);
    m_connection = connection;
    connect(connection, &LiveConnection::opened, this, &LiveChannel::heard);
    connect(connection, &LiveConnection::pongReceived, this, &LiveChannel::heard);
    connect(connection, &LiveConnection::textReceived, this, &LiveChannel::onText);
    connect(connection, &LiveConnection::refused, this, &LiveChannel::onRefused);
    connect(connection, &LiveConnection::closed, this, &LiveChannel::onBreak);
    // A connection that never answers is a break too.
    heard();
}

// A sign of life starts both waits again. After PING_AFTER_MS of quiet a ping goes out, and its
// pong leads back here; if nothing is heard within SILENCE_MS, the connection is taken for broken.
// This also catches a connection that dies without a closed signal.
void LiveChannel::heard()
{
    m_pingDue = Scheduler::instance()->callLater(PING_AFTER_MS, this, [this] {
        if (m_connection)
            m_connection->ping();
    });
    m_deadline = Scheduler::instance()->callLater(SILENCE_MS, this, [this] { onBreak(); });
}

void LiveChannel::onText(const QString& text)
{
    // Comes before parsing, as even a frame that is then ignored proves the connection alive.
    heard();
    const QJsonObject frame = QJsonDocument::fromJson(text.toUtf8()).object();
    const std::optional<qint64> seq = sequenceOf(frame);
    if (!seq)
        return;
    if (nameIn(frame, QStringLiteral("kind")) == HELLO)
        onHello(*seq);
    else
        onEvent(*seq, frame);
}

void LiveChannel::onHello(qint64 seq)
{
    // The failures are cleared here, not when the socket opens, so a server that accepts and drops
    // before its hello still meets growing waits.
    m_failures = 0;
    m_listening = true;
    // The debt is cleared whether or not there is a gap, so both together cause one resync, not
    // two.
    const bool owed = std::exchange(m_resyncOwed, false);
    if (m_sequence.hello(seq) == LiveSequence::Step::Gap || owed)
        emit LiveEvents::hub().resync();
}

void LiveChannel::onEvent(qint64 seq, const QJsonObject& frame)
{
    // Every numbered frame counts, also of kinds this app does not know, so they cause no gap.
    switch (m_sequence.event(seq)) {
    case LiveSequence::Step::Repeat:
        return;
    case LiveSequence::Step::Gap:
        emit LiveEvents::hub().resync();
        return;
    case LiveSequence::Step::Baseline:
    case LiveSequence::Step::InOrder:
        tellHub(frame);
        return;
    }
}

void LiveChannel::onRefused(int status)
{
    if (status != 404) {
        onBreak();
        return;
    }
    // No retry is scheduled, and `m_absent` stops connectNow(). A resync owed from a pause is paid
    // now, since no hello will come to pay it.
    dropConnection();
    m_absent = true;
    absentAddress() = m_address;
    payResyncOwed();
}

void LiveChannel::onBreak()
{
    // Dropping first disconnects the signals, so a closed signal that follows a timeout cannot
    // schedule a second retry.
    dropConnection();
    payResyncOwed();
    retryLater();
}

void LiveChannel::retryLater()
{
    // From a first cap of 1 s the caps run 1, 2, 4, 8, 16, 32 and then 60 s, as 64 is cut. The
    // shift stops at six doublings, so a long row of failures cannot overflow it. The delay is
    // drawn between 0 and the cap, which spreads out clients that lost the server together.
    const qint64 cap = std::min(MAX_CAP_MS, FIRST_CAP_MS << std::min(m_failures, MAX_DOUBLINGS));
    ++m_failures;
    const qint64 delay = std::clamp<qint64>(m_jitter(cap), 0, cap);
    m_retry = Scheduler::instance()->callLater(delay, this, [this] { connectNow(); });
}

void LiveChannel::dropConnection()
{
    m_listening = false;
    m_pingDue.reset();
    m_deadline.reset();
    if (LiveConnection* connection = m_connection.data()) {
        connection->disconnect(this);
        // It may be telling this very moment: it goes once its signal is over.
        connection->deleteLater();
    }
    m_connection = nullptr;
}

void LiveChannel::pause()
{
    // An absent channel is not marked as paused, so resume() leaves it alone.
    if (m_absent || m_paused)
        return;
    m_paused = true;
    m_retry.reset();
    dropConnection();
}

void LiveChannel::resume()
{
    if (!m_paused)
        return;
    m_paused = false;
    // The pause may have hidden events, so one resync is due whatever number the next hello
    // brings.
    m_resyncOwed = true;
    m_failures = 0;
    connectNow();
}

void LiveChannel::payResyncOwed()
{
    if (std::exchange(m_resyncOwed, false))
        emit LiveEvents::hub().resync();
}
