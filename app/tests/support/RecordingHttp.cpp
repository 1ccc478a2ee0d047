#include "RecordingHttp.h"

#include <utility>

void RecordingHttp::watchNext(Body body)
{
    m_next = std::move(body);
}

HttpReply* RecordingHttp::post(const QUrl& url, const FormFields& fields)
{
    return watched(QtHttp::post(url, fields));
}

HttpReply* RecordingHttp::put(const QUrl& url, const QByteArray& body)
{
    return watched(QtHttp::put(url, body));
}

HttpReply* RecordingHttp::get(const QUrl& url)
{
    return watched(QtHttp::get(url));
}

HttpReply* RecordingHttp::postRaw(const QUrl& url, const QByteArray& body)
{
    return watched(QtHttp::postRaw(url, body));
}

HttpReply* RecordingHttp::watched(HttpReply* reply)
{
    // Connected before the caller connects: the text is in before anyone hears of it.
    if (reply && m_next)
        connect(reply, &HttpReply::finished, reply,
                [body = std::exchange(m_next, {})](const QByteArray& text, int) { body(text); });
    return reply;
}
