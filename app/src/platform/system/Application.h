#pragma once

#include "ServiceSlot.h"

#include <QObject>
#include <QSize>

// The application object as the app needs it: system description, screen,
// exit, the back key, activation, going to the background and keep-awake.
class Application : public QObject {
    Q_OBJECT
public:
    static Application* instance() { return slot.require(); }
    static inline ServiceSlot<Application> slot;

    virtual QString osDescription() const = 0;
    virtual QSize screenResolution() const = 0;
    virtual void exit() = 0;
    virtual void keepScreenAwake(bool on) = 0;

signals:
    // Emitted for the back key; a handler that calls suppressDefault() keeps
    // the system from acting on it.
    void backKey(class BackKeyEvent* event);
    void activated();
    // The app went to the background (on the phones; a desktop window never
    // does). activated() follows when it is back.
    void backgrounded();
};

class BackKeyEvent {
public:
    void suppressDefault() { m_suppressed = true; }
    bool isSuppressed() const { return m_suppressed; }

private:
    bool m_suppressed = false;
};
