#pragma once

#include "Http.h"

#include <QNetworkRequest>

class QtHttp : public Http {
    Q_OBJECT
public:
    explicit QtHttp(QObject* parent = nullptr);

    HttpReply* post(const QUrl& url, const FormFields& fields) override;
    HttpReply* put(const QUrl& url, const QByteArray& body) override;
    HttpReply* get(const QUrl& url) override;
    HttpReply* postRaw(const QUrl& url, const QByteArray& body) override;
    QNetworkAccessManager* manager() override { return m_manager; }

private:
    // Sends `body` once: a transfer cut off before its answer is not repeated.
    HttpReply* sendOnce(const QByteArray& verb, QNetworkRequest request, const QByteArray& body);

    QNetworkAccessManager* m_manager;
};
