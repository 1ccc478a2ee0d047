/*
 * Runs one HTTP request per object, from sending to exactly one ending: a reply, a time-out, an
 * early end after a failed transfer, or an abort. Whichever comes first sets m_finished, and the
 * later ones return at once. Each ending takes down the overlay and the transfer and calls
 * release() before any callback runs, so a callback may send new requests freely. g_live lists the
 * objects until their destructors run, which lets the static methods reach them.
 */
#include "GetNetData.h"

#include "CommonInfoBall.h"
#include "GlobalConstant.h"
#include "loading/LoadingInfoMC.h"
#include "static/net/KeptReplies.h"
#include "static/net/OfflineState.h"
#include "static/net/ReplyRefusal.h"
#include "time/Scheduler.h"

#include <QJsonDocument>
#include <QList>
#include <QUrl>

#include <cmath>
#include <utility>

namespace {
// Every request object not yet deleted.
QList<GetNetData*> g_live;

const QString TimeoutText = QStringLiteral("网络超时，请稍后重试");
} // namespace

QString GetNetData::refusalText(const QJsonObject& reply)
{
    return ReplyRefusal::textOf(reply);
}

void GetNetData::send(const QString& url, Body loadData, Lifetime context, Ok ok, Fail fail, Overlay overlay,
                      Method method)
{
    // Without an address nothing is sent and neither callback runs.
    if (url.isEmpty())
        return;
    // In replay the answer comes from the kept replies before send() returns; a missing or
    // unsuccessful one calls nothing, not even `fail`.
    if (KeptReplies::isReplaying()) {
        replay(url, loadData, context, ok);
        return;
    }
    auto* request =
        new GetNetData(url, std::move(loadData), std::move(context), std::move(ok), std::move(fail), overlay, method);
    request->start();
}

void GetNetData::replay(const QString& url, const Body& loadData, const Lifetime& context, const Ok& ok)
{
    const QJsonObject kept = KeptReplies::keptReply(url, loadData);
    if (ok && context.isAlive() && isSuccess(kept.value(QStringLiteral("result"))))
        ok(kept);
}

bool GetNetData::isTrue(const QJsonValue& value)
{
    // Follows JavaScript's idea of truth: the texts "0" and "false" and an empty array are true,
    // while 0, NaN and the empty text are false.
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double: {
        const double d = value.toDouble();
        return d != 0 && !std::isnan(d);
    }
    case QJsonValue::String:
        return !value.toString().isEmpty();
    case QJsonValue::Array:
    case QJsonValue::Object:
        return true;
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return false;
    }
    return false;
}

bool GetNetData::isSuccess(const QJsonValue& result)
{
    // Stricter than isTrue(): true, 1 and " 2 " succeed, while "0", "ok", -1 and a missing result
    // do not.
    switch (result.type()) {
    case QJsonValue::Bool:
        return result.toBool();
    case QJsonValue::Double:
        return result.toDouble() > 0; // NaN compares false
    case QJsonValue::String: {
        bool number = false;
        const double value = result.toString().trimmed().toDouble(&number);
        return number && value > 0;
    }
    default:
        return false;
    }
}

int GetNetData::liveCount()
{
    return int(g_live.size());
}

void GetNetData::abortAll()
{
    // The loop runs over a copy, so changes to g_live meanwhile cannot disturb it.
    const QList<GetNetData*> requests = g_live;
    for (GetNetData* request : requests)
        request->abort();
}

GetNetData::GetNetData(const QString& url, Body loadData, Lifetime context, Ok ok, Fail fail, Overlay overlay,
                       Method method)
    : m_url(url), m_loadData(std::move(loadData)), m_context(std::move(context)), m_ok(std::move(ok)),
      m_fail(std::move(fail)), m_overlayWanted(overlay), m_method(method), m_timer(this, TIMEOUT_MS, 1)
{
    g_live.append(this);
}

GetNetData::~GetNetData()
{
    dropReply();
    g_live.removeOne(this);
}

void GetNetData::start()
{
    if (m_overlayWanted == Overlay::Show && GlobalConstant::myStage)
        m_overlay = new LoadingInfoMC();

    // The key is taken from the body, so it must be made before the body is let go below.
    m_keptKey = KeptReplies::keyOf(m_url, m_loadData);
    m_sentAt = Scheduler::instance()->now();
    m_reply = startTransfer();
    // The body is on its way; an upload's bytes need not be held twice.
    m_loadData = std::monostate{};
    if (m_reply) {
        connect(m_reply, &HttpReply::finished, this,
                [this](const QByteArray& body, int status) { complete(body, status); });
        connect(m_reply, &HttpReply::failed, this, &GetNetData::transportFailed);
    }

    // A transfer that never answers, or fails without a reply text, is
    // reported by the time-out alone.
    m_timer.onTick = [this] { endWithoutReply(Toast::Show); };
    // Started even when there is no reply object, so such a request still ends.
    m_timer.start();
}

HttpReply* GetNetData::startTransfer()
{
    Http* http = Http::instance();
    const QUrl url(m_url);
    if (const auto* fields = std::get_if<FormFields>(&m_loadData))
        return http->post(url, *fields);
    if (const auto* bytes = std::get_if<QByteArray>(&m_loadData)) {
        // The method matters only for raw bytes: form fields are always posted, and a request
        // without a body is a GET.
        if (m_method == Method::Put)
            return http->put(url, *bytes);
        return http->postRaw(url, *bytes);
    }
    return http->get(url);
}

void GetNetData::complete(const QByteArray& body, int status)
{
    if (m_finished)
        return;
    m_finished = true;
    m_timer.stop();
    dropReply();
    removeOverlay();

    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    const bool listening = m_context.isAlive();
    // Moved to locals because release() clears the members. When the context has ended both stay
    // empty, yet the reply is still kept and a toast can still show.
    const Ok ok = listening ? std::move(m_ok) : Ok();
    const Fail fail = listening ? std::move(m_fail) : Fail();
    release();

    // Valid JSON that is not an object, such as a list, is treated like unreadable text. This
    // happens before noteReply(), so it does not count as a reply there.
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        reportFailure(fail, Failure::Unknown);
        // Dropped when the screen's own failure text already shows.
        CommonInfoBall::show(SERVER_ERROR_TEXT);
        return;
    }
    OfflineState::hub().noteReply();
    const QJsonObject reply = doc.object();
    if (isSuccess(reply.value(QStringLiteral("result")))) {
        // The raw body is stored before `ok` runs, and only for a successful result, so a refusal
        // does not replace a kept reply.
        KeptReplies::keep(m_keptKey, body);
        if (ok)
            ok(reply);
        return;
    }
    // Shown before `fail` runs: as a second toast is dropped, the server's refusal wins over any
    // text the handler shows.
    CommonInfoBall::show(refusalText(reply));
    reportFailure(fail, ReplyRefusal::isFinal(reply, status) ? Failure::Rejected : Failure::Refused);
}

void GetNetData::transportFailed()
{
    // Nothing to report yet: the time-out speaks for a transfer without a reply.
    m_transferFailed = true;
    // Only the transfer is dropped. The request stays unfinished with its overlay and timer, until
    // the time-out or endFailedTransfers() ends it.
    dropReply();
}

void GetNetData::endFailedTransfers()
{
    // A copy, since a `fail` handler may send a new request and so append to g_live. Requests
    // already finished but not yet deleted are turned away by m_finished.
    const QList<GetNetData*> requests = g_live;
    for (GetNetData* request : requests)
        if (request->m_transferFailed)
            request->endWithoutReply(Toast::Hide);
}

void GetNetData::endWithoutReply(Toast toast)
{
    if (m_finished)
        return;
    m_finished = true;
    m_timer.stop();
    removeOverlay();
    dropReply();
    const Fail fail = m_context.isAlive() ? std::move(m_fail) : Fail();
    release();

    if (toast == Toast::Show)
        CommonInfoBall::show(TimeoutText);
    // The time of sending, not of the time-out, is passed on, and before `fail` runs.
    OfflineState::hub().noteNoReply(m_sentAt);
    reportFailure(fail, Failure::Unknown);
}

void GetNetData::reportFailure(const Fail& fail, Failure why)
{
    if (!fail)
        return;
    // The reason is held in s_failure only while the handler runs. If a handler for Refused sets
    // off another failure with Unknown, the inner call puts Refused back before the outer handler
    // goes on.
    const Failure outer = std::exchange(s_failure, why);
    fail();
    s_failure = outer;
}

void GetNetData::abort()
{
    // An abort is silent: no toast and neither callback. The timer is stopped in release().
    if (m_finished)
        return;
    m_finished = true;
    removeOverlay();
    dropReply();
    release();
}

void GetNetData::removeOverlay()
{
    // An overlay already taken down with the tree has no parent left to leave.
    if (m_overlay)
        m_overlay->removeFromParent();
    m_overlay = nullptr;
}

void GetNetData::dropReply()
{
    if (!m_reply)
        return;
    // Disconnected before the abort, so that a signal sent by the abort cannot come back into this
    // request.
    m_reply->disconnect(this);
    // A late reply is not waited for: its transfer is stopped.
    m_reply->abort();
    // Deleted later because this can run inside the reply's own signal, where deleting the sender
    // at once would pull it away from under the call.
    m_reply->deleteLater();
    m_reply = nullptr;
}

void GetNetData::release()
{
    // Clearing the callbacks frees what they captured at once. The object itself waits for the
    // event loop, since its own methods are still running when they call this.
    m_timer.stop();
    m_ok = nullptr;
    m_fail = nullptr;
    deleteLater();
}
