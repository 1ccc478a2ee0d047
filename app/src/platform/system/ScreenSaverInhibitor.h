#pragma once

#include "ScreenKeeper.h"

#include <QObject>

#include <optional>

// Keeps a desktop session from blanking the screen through the
// org.freedesktop.ScreenSaver service on the session bus. Calls are
// asynchronous; without a session bus or the service nothing happens.
// Desktop builds only (Qt D-Bus).
class ScreenSaverInhibitor : public QObject, public ScreenKeeper {
    Q_OBJECT
public:
    explicit ScreenSaverInhibitor(QObject* parent = nullptr);
    ~ScreenSaverInhibitor() override;

    void keepScreenOn(bool on) override;
    // Asks the session for an inhibition, or gives it back. Asking again while
    // one is held or under way does nothing.
    void setInhibited(bool on);
    [[nodiscard]] bool isInhibited() const { return m_cookie.has_value(); }

private:
    void inhibit();
    void release();
    void takeCookie(quint32 cookie);

    bool m_wanted = false;
    bool m_pending = false;
    std::optional<quint32> m_cookie;
};
