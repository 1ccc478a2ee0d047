#include "QtHttp.h"

#include "DeviceCookieJar.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <algorithm>
#include <cstring>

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

// A request body that can be read only once. The manager resends a request
// whose connection closed before the answer (a keep-alive connection the peer
// dropped, a reset), which would write the same data twice; with a body that
// cannot be rewound it ends the transfer with an error instead.
class OneShotBody : public QIODevice {
public:
    OneShotBody(const QByteArray& bytes, QObject* parent) : QIODevice(parent), m_bytes(bytes)
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override { return m_bytes.size() - m_read + QIODevice::bytesAvailable(); }
    bool atEnd() const override { return m_read >= m_bytes.size() && QIODevice::atEnd(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = std::min<qint64>(maxSize, m_bytes.size() - m_read);
        std::memcpy(data, m_bytes.constData() + m_read, size_t(n));
        m_read += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray m_bytes;
    qint64 m_read = 0;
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
    m_manager->setCookieJar(new DeviceCookieJar(m_manager));
}

HttpReply* QtHttp::post(const QUrl& url, const FormFields& fields)
{
    QNetworkRequest request = makeRequest(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded; charset=UTF-8"));
    return sendOnce("POST", request, fields.encode());
}

HttpReply* QtHttp::put(const QUrl& url, const QByteArray& body)
{
    return sendOnce("PUT", makeRequest(url), body);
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
    return sendOnce("POST", request, body);
}

HttpReply* QtHttp::sendOnce(const QByteArray& verb, QNetworkRequest request, const QByteArray& body)
{
    // Unbuffered, the manager reads the body straight from the device, which
    // cannot be read a second time; unbuffered needs the length given.
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    auto* device = new OneShotBody(body, nullptr);
    QNetworkReply* reply = m_manager->sendCustomRequest(request, verb, device);
    device->setParent(reply);
    return new QtHttpReply(reply, this);
}
