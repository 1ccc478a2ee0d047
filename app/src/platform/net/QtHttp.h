#pragma once

#include "Http.h"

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
    QNetworkAccessManager* m_manager;
};
