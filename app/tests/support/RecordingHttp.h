#pragma once

#include "net/QtHttp.h"

#include <QByteArray>

#include <functional>

// The real transport, which lets a test read the reply text of a transfer
// before the request client decodes it: the reply as the server sent it.
class RecordingHttp : public QtHttp {
    Q_OBJECT
public:
    using Body = std::function<void(const QByteArray& body)>;

    using QtHttp::QtHttp;

    // Hands the reply text of the next transfer started to `body` when it
    // arrives; a transfer that fails gives nothing. Replaces a watch not yet taken.
    void watchNext(Body body);

    HttpReply* post(const QUrl& url, const FormFields& fields) override;
    HttpReply* put(const QUrl& url, const QByteArray& body) override;
    HttpReply* get(const QUrl& url) override;
    HttpReply* postRaw(const QUrl& url, const QByteArray& body) override;

private:
    HttpReply* watched(HttpReply* reply);

    Body m_next;
};
