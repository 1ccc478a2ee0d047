#pragma once

#include "Node.h"

#include <QPointF>
#include <QSize>

#include <functional>

class QMouseEvent;
class QQuickWindow;
class QTouchEvent;
class QQmlEngine;

// The root of the display tree: the window's content, its size in pixels and
// stage-wide pointer listeners. Frame ticks come from the Scheduler.
class Stage : public Node {
    Q_OBJECT
public:
    explicit Stage(QQuickWindow* window);
    ~Stage() override;

    static Stage* instance();

    QSize size() const;
    int stageWidth() const { return size().width(); }
    int stageHeight() const { return size().height(); }
    QQuickWindow* window() const { return m_window; }

    // The last pointer position in screen pixels.
    QPointF pointer() const { return m_pointer; }

    using PointerListener = std::function<void(QPointF)>;
    // Listeners receive moves and releases anywhere on the stage; they are
    // removed by the returned id or when `owner` is destroyed.
    int addReleaseListener(QObject* owner, PointerListener fn);
    int addMoveListener(QObject* owner, PointerListener fn);
    void removeListener(int id);
    // Calls `fn` before each frame is drawn (after animations, before layout)
    // for as long as `owner` lives.
    void addBeforeFrameListener(QObject* owner, std::function<void()> fn);

    // The engine that builds the Qt Quick primitives of the facade.
    static QQmlEngine* engine();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Listener {
        int id;
        QPointer<QObject> owner;
        PointerListener fn;
        bool release;
    };
    void dispatch(bool release, QPointF p);
    void onTouch(QTouchEvent* event);
    void onMouse(QMouseEvent* event);

    QQuickWindow* m_window;
    QPointF m_pointer;
    bool m_touchSeen = false;
    QList<Listener> m_listeners;
    int m_nextId = 1;
};
