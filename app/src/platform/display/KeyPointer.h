#pragma once

#include <QEvent>
#include <QPointF>
#include <QPointer>

class QQuickItem;
class QQuickWindow;
class TouchArea;

// The finger the keyboard lends: presses and releases at the centre of an
// item, sent through the window so that they reach it, and whoever follows
// the pointer on the stage, as a finger's would. A tap is a press and a
// release at once; a hold lasts from its key's press to that key's release.
class KeyPointer {
public:
    explicit KeyPointer(QQuickWindow* window) : m_window(window) {}

    // Presses and releases the centre of `item`.
    void tap(QQuickItem* item);
    // Presses the centre of `area` for as long as `key` is held. Does nothing
    // while a hold is on.
    void hold(TouchArea* area, int key);
    // Ends the hold `key` began with a release where it pressed. Returns false,
    // doing nothing, when no hold is on or another key began it.
    bool release(int key);
    // Ends the hold with its release whatever key began it: the window lost the
    // keys, so that key's release will not come. Does nothing without a hold.
    void releaseHold();
    // Takes the hold back: the area's onHoldCancel runs and no release
    // follows. Returns false when no hold is on.
    bool cancel();
    [[nodiscard]] bool isHolding() const { return m_key != 0; }

private:
    void send(QEvent::Type type, QPointF scene);

    QQuickWindow* m_window;
    QPointer<TouchArea> m_held;
    int m_key = 0;
    QPointF m_pressedAt;
};
