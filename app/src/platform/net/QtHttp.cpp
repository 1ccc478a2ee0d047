#include "QtHttp.h"

#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace {

class QtHttpReply : public HttpReply {
public:
    QtHttpReply(QNetworkReply* reply, QObject* parent) : HttpReply(parent), m_reply(reply)
    {
        connect(reply, &QNetworkReply::finished, this, &QtHttpReply::done);
    }
    ~QtHttpReply() override
    {
        if (m_reply) {
            m_reply->disconnect(this);
            m_reply->abort();
            m_reply->deleteLater();
        }
    }
    void abort() override
    {
        if (!m_reply)
            return;
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }

private:
    void done()
    {
        QNetworkReply* reply = m_reply;
        m_reply = nullptr;
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // An HTTP error page still carries a reply text; only a transfer with
        // no answer at all is a failure of the transport.
        if (status == 0 && reply->error() != QNetworkReply::NoError) {
            emit failed(reply->errorString());
            return;
        }
        emit finished(reply->readAll(), status);
    }
    // The manager owns its replies and may delete them first at shut-down.
    QPointer<QNetworkReply> m_reply;
};

QNetworkRequest makeRequest(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    return request;
}

} // namespace

QtHttp::QtHttp(QObject* parent) : m_manager(new QNetworkAccessManager(this))
{
    setParent(parent);
    m_manager->setCookieJar(new QNetworkCookieJar(m_manager));
}

HttpReply* QtHttp::post(const QUrl& url, const FormFields& fields)
{
    QNetworkRequest request = makeRequest(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded; charset=UTF-8"));
    return new QtHttpReply(m_manager->post(request, fields.encode()), this);
}

HttpReply* QtHttp::put(const QUrl& url, const QByteArray& body)
{
    return new QtHttpReply(m_manager->put(makeRequest(url), body), this);
}

HttpReply* QtHttp::get(const QUrl& url)
{
    return new QtHttpReply(m_manager->get(makeRequest(url)), this);
}

HttpReply* QtHttp::postRaw(const QUrl& url, const QByteArray& body)
{
    QNetworkRequest request = makeRequest(url);
    // Without a type Qt would label the bytes as form data.
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
    return new QtHttpReply(m_manager->post(request, body), this);
}
