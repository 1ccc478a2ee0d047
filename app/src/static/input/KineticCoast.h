#pragma once

#include "time/Lifetime.h"
#include "time/Subscription.h"

#include <QPointer>

#include <functional>

class Node;

// What a flick does after the finger lets go, by the kinetic list's rules:
// a stroke that lasted longer than ROLL_MIN_MS and shorter than ROLL_MAX_MS
// and moved the finger more than FLICK_TRAVEL units is a flick. The node's y
// then coasts on toward a target SPEED_FACTOR * DISTANCE_FACTOR times the
// stroke's speed (units per ms) past where it was let go, held to a range:
// every TICK_MS it moves by the distance left divided by the speed, rounded
// up, and the speed grows by SPEED_GROWTH, for at most TICKS steps. It ends
// within STOP_DISTANCE of the target, or once a step no longer moves it.
// The steps run on the frame ticks: each frame runs those whose time has come,
// so a frame shows the position of the last step due at its time.
class KineticCoast {
public:
    static constexpr double STOP_DISTANCE = 10;
    static constexpr double FLICK_TRAVEL = 100;
    static constexpr qint64 ROLL_MIN_MS = 100;
    static constexpr qint64 ROLL_MAX_MS = 600;
    static constexpr qint64 TICK_MS = 25;
    static constexpr int TICKS = 80;
    static constexpr double SPEED_FACTOR = 20;
    static constexpr double DISTANCE_FACTOR = 50;
    static constexpr double SPEED_GROWTH = 1.2;

    // The y values a coast may reach.
    struct Range {
        double lowest;
        double highest;
    };

    // Moves only while `context` (the owner's lifetime) lives.
    explicit KineticCoast(Lifetime context);

    // Returns whether a stroke of `ms` that moved the finger `travel` units (either way) is a flick.
    [[nodiscard]] static bool isFlick(qint64 ms, double travel);

    // Starts `node` coasting after a stroke that moved it by `moved` units in
    // `ms`; the target is held to `range`, then passed through `settle` when
    // one is given (a wheel puts it on a row). Replaces a coast under way.
    void start(Node* node, double moved, qint64 ms, Range range, const std::function<double(double)>& settle = {});
    // Stops where the node is; onEnd is not called.
    void stop();
    [[nodiscard]] bool isRunning() const { return m_coasting; }
    // The y the coast under way (or the last one) heads for.
    [[nodiscard]] double target() const { return m_target; }

    // Runs when a coast ends by itself (near the target, stalled, or out of steps).
    std::function<void()> onEnd;

private:
    void onFrame();
    // Runs one step; returns whether the coast goes on.
    bool step();
    void end();

    Lifetime m_context;
    QPointer<Node> m_node;
    double m_speed = 0;
    double m_target = 0;
    bool m_coasting = false;
    qint64 m_startedAt = 0;
    qint64 m_stepsRun = 0;
    Subscription m_frames;
};
