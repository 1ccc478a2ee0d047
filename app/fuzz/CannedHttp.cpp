/*
 * Queues a canned reply for each request and hands the texts out later, in the order the requests
 * were sent. The four request methods share answer(), which picks the body by URL path at the time
 * of the request, so a later setAnswer() does not change it. deliver() then finishes each reply
 * with status 200.
 */
#include "CannedHttp.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>

namespace {
class CannedReply : public HttpReply {
public:
    using HttpReply::HttpReply;
    void abort() override { m_aborted = true; }
    bool aborted() const { return m_aborted; }
    void answer(const QByteArray& body) { emit finished(body, 200); }

private:
    bool m_aborted = false;
};
} // namespace

CannedHttp::CannedHttp(QObject* parent) : Http(), m_manager(new QNetworkAccessManager(this))
{
    setParent(parent);
    m_manager->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 9));
}

int CannedHttp::deliver()
{
    // Emptying the queue first lets a handler send new requests: they wait for the next deliver()
    // and do not change the list under this loop.
    const QList<Pending> due = std::exchange(m_pending, {});
    int answered = 0;
    for (const Pending& p : due) {
        auto* reply = static_cast<CannedReply*>(p.reply.data());
        if (!reply || reply->aborted())
            continue;
        reply->answer(p.body);
        reply->deleteLater();
        ++answered;
    }
    return answered;
}

HttpReply* CannedHttp::answer(const QUrl& url)
{
    auto* reply = new CannedReply(this);
    m_pending.append({reply, m_byPath.value(url.path(), m_default)});
    return reply;
}

HttpReply* CannedHttp::post(const QUrl& url, const FormFields&)
{
    return answer(url);
}

HttpReply* CannedHttp::put(const QUrl& url, const QByteArray&)
{
    return answer(url);
}

HttpReply* CannedHttp::get(const QUrl& url)
{
    return answer(url);
}

HttpReply* CannedHttp::postRaw(const QUrl& url, const QByteArray&)
{
    return answer(url);
}
