#pragma once

#include "net/Http.h"

#include <QHash>
#include <QList>
#include <QPointer>

// A transport that answers every request with a given text, by path, and
// otherwise with the default text. Answers are delivered on deliver(), after
// the caller has connected to its reply. Pictures go through a manager whose
// proxy is a closed loopback port, so nothing leaves the machine.
class CannedHttp : public Http {
    Q_OBJECT
public:
    explicit CannedHttp(QObject* parent = nullptr);

    void setDefaultAnswer(const QByteArray& body) { m_default = body; }
    void setAnswer(const QString& path, const QByteArray& body) { m_byPath.insert(path, body); }
    void clearAnswers() { m_byPath.clear(); }
    // Answers the requests sent so far, in order; returns how many it answered.
    int deliver();

    HttpReply* post(const QUrl& url, const FormFields& fields) override;
    HttpReply* put(const QUrl& url, const QByteArray& body) override;
    HttpReply* get(const QUrl& url) override;
    HttpReply* postRaw(const QUrl& url, const QByteArray& body) override;
    QNetworkAccessManager* manager() override { return m_manager; }

private:
    HttpReply* answer(const QUrl& url);

    struct Pending {
        QPointer<HttpReply> reply;
        QByteArray body;
    };
    QNetworkAccessManager* m_manager;
    QByteArray m_default;
    QHash<QString, QByteArray> m_byPath;
    QList<Pending> m_pending;
};
