#pragma once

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
class Tween : public QObject {
    Q_OBJECT
public:
    static Tween* to(Node* node, std::initializer_list<PropTarget> targets, qint64 durationMs, Ease ease,
                     std::function<void()> onComplete = {});
    // A tween of nothing but time.
    static Tween* wait(Node* node, qint64 durationMs, std::function<void()> onComplete);
    // Stops every tween of `node` without completing them.
    static void killTweensOf(Node* node);

    static QEasingCurve curve(Ease ease);

    void kill();
    bool isRunning() const { return m_frameListener != 0; }

private:
    struct Channel {
        Prop prop;
        double from;
        double to;
    };
    Tween(Node* node, qint64 durationMs, Ease ease, std::function<void()> onComplete);
    void start();
    void step();
    void apply(double progress);
    void takeOver(Prop prop);
    void finish(bool complete);

    QPointer<Node> m_node;
    bool m_bound;
    QList<Channel> m_channels;
    qint64 m_duration;
    qint64 m_start = 0;
    QEasingCurve m_curve;
    std::function<void()> m_onComplete;
    int m_frameListener = 0;
};

double readProp(const Node* node, Prop prop);
void writeProp(Node* node, Prop prop, double value);
