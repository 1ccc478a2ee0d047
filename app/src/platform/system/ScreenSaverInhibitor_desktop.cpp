/*
 * Keeps the screen on by holding a cookie from the session's screen saver: Inhibit returns it and
 * UnInhibit gives it back. m_wanted records the latest request, m_pending a call still without its
 * answer, and m_cookie a held inhibition. Together they let requests change while the asynchronous
 * reply is on its way.
 */
#include "ScreenSaverInhibitor.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {
const QString Service = QStringLiteral("org.freedesktop.ScreenSaver");
const QString Path = QStringLiteral("/org/freedesktop/ScreenSaver");

QDBusMessage screenSaverCall(const QString& method)
{
    return QDBusMessage::createMethodCall(Service, Path, Service, method);
}
} // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(QObject* parent) : QObject(parent) {}

ScreenSaverInhibitor::~ScreenSaverInhibitor()
{
    release();
}

void ScreenSaverInhibitor::keepScreenOn(bool on)
{
    setInhibited(on);
}

void ScreenSaverInhibitor::setInhibited(bool on)
{
    m_wanted = on;
    // On, off, on before the first reply sends a single Inhibit: the second on finds m_pending
    // set, and takeCookie() keeps the cookie because m_wanted is true again.
    if (on && !m_cookie && !m_pending)
        inhibit();
    else if (!on)
        release();
}

void ScreenSaverInhibitor::inhibit()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = screenSaverCall(QStringLiteral("Inhibit"));
    call << QCoreApplication::applicationName() << QStringLiteral("keeping the screen on while in front");
    m_pending = true;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        // Cleared for an error reply too, so that a later setInhibited(true) can ask again.
        m_pending = false;
        const QDBusPendingReply<quint32> reply = *w;
        if (reply.isValid())
            takeCookie(reply.value());
    });
}

void ScreenSaverInhibitor::takeCookie(quint32 cookie)
{
    m_cookie = cookie;
    // Switched off while the call was under way.
    if (!m_wanted)
        release();
}

void ScreenSaverInhibitor::release()
{
    if (!m_cookie)
        return;
    QDBusMessage call = screenSaverCall(QStringLiteral("UnInhibit"));
    call << *m_cookie;
    // Forgotten without waiting for an answer, so a second release() sends nothing.
    m_cookie.reset();
    QDBusConnection::sessionBus().asyncCall(call);
}
