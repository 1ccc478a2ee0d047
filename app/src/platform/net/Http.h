#pragma once

#include "ServiceSlot.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QStringList>
#include <QUrl>

class DeviceCookieJar;
class QNetworkAccessManager;

// Ordered form fields; a list value is sent once per element under one name.
class FormFields {
public:
    FormFields& add(const QString& name, const QString& value);
    FormFields& add(const QString& name, qint64 value);
    FormFields& addList(const QString& name, const QStringList& values);
    bool isEmpty() const { return m_fields.isEmpty(); }
    const QList<QPair<QString, QString>>& fields() const { return m_fields; }
    bool contains(const QString& name) const;
    QString value(const QString& name) const;
    // application/x-www-form-urlencoded, UTF-8.
    QByteArray encode() const;

private:
    QList<QPair<QString, QString>> m_fields;
};

// One transfer. finished() is emitted once with the reply text; a transfer
// that delivers no reply (refused, unreachable) emits failed() instead.
class HttpReply : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Stops the transfer; no signal follows.
    virtual void abort() = 0;

signals:
    void finished(const QByteArray& body, int status);
    void failed(const QString& reason);
};

// The transport: form POST, raw-body PUT and GET over one network manager,
// which also loads pictures and holds the one cookie jar.
//
// Every HttpReply* returned belongs to the caller, who deletes it (deleteLater
// from its own slots) once it has heard finished() or failed() or no longer
// wants to; deleting it stops the transfer. The transport is only the reply's
// QObject parent, so that replies still held when it goes are not leaked.
class Http : public QObject {
    Q_OBJECT
public:
    static Http* instance() { return slot.require(); }
    static inline ServiceSlot<Http> slot;

    virtual HttpReply* post(const QUrl& url, const FormFields& fields) = 0;
    virtual HttpReply* put(const QUrl& url, const QByteArray& body) = 0;
    virtual HttpReply* get(const QUrl& url) = 0;
    // A POST whose body is raw bytes rather than form fields. A transport that
    // cannot send one returns nullptr: no transfer starts.
    virtual HttpReply* postRaw(const QUrl& url, const QByteArray& body);
    virtual QNetworkAccessManager* manager() = 0;
    // Drops every cookie but the device cookies (the session at sign-out; see
    // DeviceCookieJar). A request started before keeps the cookies it was started with.
    void forgetCookies();
    // Puts the device cookie kept for `url`'s host back into the jar (at start, before
    // the first sign-in); see DeviceCookieJar::restore.
    void restoreDeviceCookie(const QUrl& url);
    // Returns the Cookie header the jar holds for `url` (for a connection made
    // outside the manager, such as the live channel's upgrade); empty when none.
    [[nodiscard]] QByteArray cookieHeader(const QUrl& url);

private:
    // The manager's jar; nullptr without a manager.
    DeviceCookieJar* cookieJar();
};
