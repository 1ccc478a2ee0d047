#pragma once

#include "HeldReply.h"
#include "net/QtHttp.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>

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
    // Holds the answers of the transfers to addresses ending in `script` (e.g.
    // "add_article.php") started from now on: the server gets and does them,
    // their callers hear of it only at releaseHeld().
    void holdReplies(const QString& script);
    // Passes on every answer held so far (one still on its way as it comes) and holds no more.
    void releaseHeld();

    HttpReply* post(const QUrl& url, const FormFields& fields) override;
    HttpReply* put(const QUrl& url, const QByteArray& body) override;
    HttpReply* get(const QUrl& url) override;
    HttpReply* postRaw(const QUrl& url, const QByteArray& body) override;

private:
    HttpReply* watched(HttpReply* reply, const QUrl& url);

    Body m_next;
    QString m_heldScript;
    QList<QPointer<HeldReply>> m_held;
};
