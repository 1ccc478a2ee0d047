#pragma once

#include "time/Lifetime.h"

#include <QObject>
#include <QPointF>

#include <functional>
#include <memory>

class Node;
class Timer;
struct WheelInput;

// What the scrolling controllers share for the wheel: the travel a step gives
// their content, and the end of a run of steps, when a content left past an end
// goes back as after a release. A touchpad says when its run (its own momentum
// included) ends; a wheel does not, so a run ends after QUIET_MS without a step.
// Nothing coasts on: the content moves by what the device sends.
class WheelScroll : public QObject {
    Q_OBJECT
public:
    // Design units one notch scrolls: three rows of a list, one value of a time wheel.
    static constexpr double NOTCH = 120;
    static constexpr qint64 QUIET_MS = 150;

    explicit WheelScroll(Lifetime context, QObject* parent = nullptr);
    ~WheelScroll() override;

    // Runs once at the end of each run of steps.
    std::function<void()> onSettle;

    // The travel of `step` in the units of `within`, the node whose children it
    // scrolls: touchpad pixels stay under the pointer as a finger's would.
    [[nodiscard]] static QPointF travelIn(const Node* within, const WheelInput& step);
    // Counts `step` into the run (after the content has moved by it).
    void stepped(const WheelInput& step);
    // Forgets the run without settling (a finger took the content).
    void cancel();

private:
    void settle();

    const std::unique_ptr<Timer> m_quiet;
};
