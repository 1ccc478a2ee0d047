#pragma once

#include "Node.h"
#include "time/FrameListeners.h"
#include "time/Subscription.h"

#include <QPointF>
#include <QSize>

#include <functional>

class QMouseEvent;
class QQuickWindow;
class QTouchEvent;
class QQmlEngine;

// The root of the display tree: the window's content, its size in pixels and
// stage-wide pointer listeners. Frame ticks come from the Scheduler.
class Stage : public Node, public SubscriptionSource {
    Q_OBJECT
public:
    explicit Stage(QQuickWindow* window);
    ~Stage() override;

    [[nodiscard]] static Stage* instance();

    [[nodiscard]] QSize size() const;
    [[nodiscard]] int stageWidth() const { return size().width(); }
    [[nodiscard]] int stageHeight() const { return size().height(); }
    [[nodiscard]] QQuickWindow* window() const { return m_window; }

    // The last pointer position in screen pixels.
    [[nodiscard]] QPointF pointer() const { return m_pointer; }

    using PointerListener = std::function<void(QPointF)>;
    // Listeners receive moves and releases anywhere on the stage while the
    // handle is held and `context` lives.
    [[nodiscard]] Subscription addReleaseListener(Lifetime context, PointerListener fn);
    [[nodiscard]] Subscription addMoveListener(Lifetime context, PointerListener fn);
    // Calls `fn` before each frame is drawn (after animations, before layout)
    // while the handle is held and `context` lives.
    [[nodiscard]] Subscription addBeforeFrameListener(Lifetime context, std::function<void()> fn);

    void unsubscribe(quint64 id) override;
    bool isSubscribed(quint64 id) const override;

    // The engine that builds the Qt Quick primitives of the facade.
    static QQmlEngine* engine();

signals:
    // The window took another size (the system's final size can come after the first frame).
    void resized(QSize size);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Listener {
        quint64 id;
        Lifetime context;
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
    FrameListeners m_beforeFrame;
    quint64 m_nextId = 1;
};
