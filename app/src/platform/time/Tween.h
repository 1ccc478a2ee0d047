#pragma once

#include "Lifetime.h"
#include "Subscription.h"
#include "TweenHandle.h"

#include <QEasingCurve>
#include <QObject>
#include <QPointer>

#include <functional>
#include <initializer_list>

class Node;

enum class Ease { Linear, CubicIn, CircIn, CircOut, CircInOut, StrongIn };

enum class Prop { X, Y, Alpha, Scale, Rotation };

struct PropTarget {
    Prop prop;
    double to;
};

// Animates numeric properties of a node on the Scheduler's frame ticks. A new
// tween on a node takes over the properties it names from running tweens on
// the same node. A tween of a released node stops without completing.
//
// Tweens are self-owned: one deletes itself once it ends (completed, killed,
// taken over or its node released). to() starts one and forgets it (hold the
// pointer as a QPointer to look at it); start() starts one owned by the
// handle it returns, which stops it when it goes.
class Tween : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void()>;

    // Starts a tween of `node` (not null) from its current values to `targets`.
    static Tween* to(Node* node, std::initializer_list<PropTarget> targets, qint64 durationMs, Ease ease);
    // The same, calling `onComplete` at the end while `context` lives.
    static Tween* to(Node* node, std::initializer_list<PropTarget> targets, qint64 durationMs, Ease ease,
                     Lifetime context, Callback onComplete);
    // As to(), the tween held by the handle.
    [[nodiscard]] static TweenHandle start(Node* node, std::initializer_list<PropTarget> targets, qint64 durationMs,
                                           Ease ease);
    [[nodiscard]] static TweenHandle start(Node* node, std::initializer_list<PropTarget> targets, qint64 durationMs,
                                           Ease ease, Lifetime context, Callback onComplete);
    // Starts a tween of nothing but time on `node`; `onComplete` runs at its end while `context` lives.
    static Tween* wait(Node* node, qint64 durationMs, Lifetime context, Callback onComplete);
    // Stops every tween of `node` without completing them.
    static void killTweensOf(Node* node);
    // Stops every running tween without completing it (at shutdown).
    static void killAll();

    [[nodiscard]] static QEasingCurve curve(Ease ease);

    // Stops without completing; does nothing if already over.
    void kill();
    [[nodiscard]] bool isRunning() const { return m_running; }

private:
    struct Channel {
        Prop prop;
        double from;
        double to;
    };
    Tween(Node* node, qint64 durationMs, Ease ease, Lifetime context, Callback onComplete);
    void begin();
    void step();
    void apply(double progress);
    void takeOver(Prop prop);
    void finish(bool complete);

    QPointer<Node> m_node;
    Lifetime m_nodeLifetime; // a tween of no node has an empty one and is never cut short
    bool m_bound;
    QList<Channel> m_channels;
    qint64 m_duration;
    qint64 m_start = 0;
    QEasingCurve m_curve;
    Lifetime m_context;
    Callback m_onComplete;
    Subscription m_frames;
    bool m_running = false;
};

[[nodiscard]] double readProp(const Node* node, Prop prop);
void writeProp(Node* node, Prop prop, double value);
