#pragma once

// Linux desktops only (Qt D-Bus).
#ifdef TSR_HAVE_DBUS

#include <QObject>

#include <optional>

// Keeps a desktop session from blanking the screen through the
// org.freedesktop.ScreenSaver service on the session bus. Calls are
// asynchronous; without a session bus or the service nothing happens.
class ScreenSaverInhibitor : public QObject {
    Q_OBJECT
public:
    explicit ScreenSaverInhibitor(QObject* parent = nullptr);
    ~ScreenSaverInhibitor() override;

    void setInhibited(bool on);
    bool isInhibited() const { return m_cookie.has_value(); }

private:
    void inhibit();
    void release();
    void takeCookie(quint32 cookie);

    bool m_wanted = false;
    bool m_pending = false;
    std::optional<quint32> m_cookie;
};

#endif
