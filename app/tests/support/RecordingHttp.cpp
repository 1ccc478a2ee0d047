/*
 * Sends each request through the real transport and passes the reply it gives to watched(), which
 * can attach a one-time reader of the text and can wrap the reply in a HeldReply. Wrapped replies
 * wait in m_held until releaseHeld() lets them go.
 */
#include "RecordingHttp.h"

#include <utility>

void RecordingHttp::watchNext(Body body)
{
    m_next = std::move(body);
}

HttpReply* RecordingHttp::post(const QUrl& url, const FormFields& fields)
{
    return watched(QtHttp::post(url, fields), url);
}

HttpReply* RecordingHttp::put(const QUrl& url, const QByteArray& body)
{
    return watched(QtHttp::put(url, body), url);
}

HttpReply* RecordingHttp::get(const QUrl& url)
{
    return watched(QtHttp::get(url), url);
}

HttpReply* RecordingHttp::postRaw(const QUrl& url, const QByteArray& body)
{
    return watched(QtHttp::postRaw(url, body), url);
}

void RecordingHttp::holdReplies(const QString& script)
{
    m_heldScript = script;
}

void RecordingHttp::releaseHeld()
{
    // Cleared first, so transfers started from now on are no longer wrapped.
    m_heldScript.clear();
    for (const QPointer<HeldReply>& reply : std::exchange(m_held, {}))
        // From the event loop, as a transfer's answer comes.
        QMetaObject::invokeMethod(reply, &HeldReply::release, Qt::QueuedConnection);
}

HttpReply* RecordingHttp::watched(HttpReply* reply, const QUrl& url)
{
    // Connected before the caller connects: the text is in before anyone hears of it.
    if (reply && m_next)
        connect(reply, &HttpReply::finished, reply,
                [body = std::exchange(m_next, {})](const QByteArray& text, int) { body(text); });
    // Only the path's end is compared, without the query: "add_article.php" matches
    // "/a/add_article.php?x=1".
    if (!reply || m_heldScript.isEmpty() || !url.path().endsWith(m_heldScript))
        return reply;
    auto* held = new HeldReply(reply, this);
    m_held.append(held);
    return held;
}
