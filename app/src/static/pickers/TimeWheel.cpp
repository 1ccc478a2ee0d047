/*
 * Turns presses, flicks and wheel steps into movement of one strip of digits and into m_value. A
 * press halts what still moves the strip, and follow() then runs on each frame until released()
 * either snaps the strip or hands it to m_coast. A coast that ends and wheel input that settles
 * both finish in snapTo(). m_value is set before a snap or coast has run its course, so value()
 * can be read while the strip still moves.
 */
#include "TimeWheel.h"

#include "display/Accessibility.h"
#include "display/Label.h"
#include "display/Rect.h"
#include "display/Stage.h"
#include "display/TouchArea.h"
#include "display/WheelInput.h"
#include "static/input/WheelScroll.h"
#include "static/theme/Theme.h"
#include "time/Scheduler.h"
#include "time/Tween.h"

#include <algorithm>
#include <cmath>

namespace {
// Where value v's row lies in the strip, so that the strip at yOf(v) shows it in the middle row.
constexpr double rowTop(int v)
{
    // For v = 2 this is 120 + 76 + 240 = 436; with the strip at yOf(2) = -316 the row lands at
    // 120, the top of the middle row.
    return TimeWheel::ROW - TimeWheel::ZERO_Y + v * TimeWheel::ROW;
}
} // namespace

TimeWheel::TimeWheel(int last, Node* frame, Node* parent)
    : Node(parent), m_last(last), m_frame(frame), m_coast(lifetime()), m_wheel(new WheelScroll(lifetime(), this))
{
    auto* chosenRow = new Rect(WIDTH, ROW, Theme::BrandLight, this);
    chosenRow->setY(ROW);
    m_window = new Rect(WIDTH, HEIGHT, Qt::transparent, this);
    buildStrip();
    m_control = new TouchArea(WIDTH, HEIGHT, this);
    m_control->onPress = [this](QPointF local) { pressed(local); };
    // Read as the value it shows; the arrow keys turn it.
    Accessibility::setRole(m_control, Accessibility::Role::Picker);
    Accessibility::setName(m_control, [this] { return QStringLiteral("%1").arg(m_value, 2, 10, QLatin1Char('0')); });
    Accessibility::setRole(m_strip, Accessibility::Role::Hidden);
    m_wheel->onSettle = [this] { snapTo(valueAt(m_strip->y())); };
    m_coast.onEnd = [this] { snapTo(valueAt(m_strip->y())); };
    setWheelHandler([this](const WheelInput& step) { return wheeled(step); });
}

void TimeWheel::buildStrip()
{
    m_strip = new Node(this);
    m_strip->setMask(m_window);
    for (int v = 0; v <= m_last; ++v) {
        auto* digits =
            new Label(QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')), Theme::FontTitle + 8, Theme::Text, m_strip);
        digits->setPos((WIDTH - digits->textWidth()) / 2, rowTop(v) + (ROW - digits->textHeight()) / 2);
    }
    m_strip->setY(yOf(0));
}

int TimeWheel::valueAt(double y)
{
    // The strip moves up as values grow, so the quotient is negative and abs() drops the sign: y =
    // -300 gives floor(-1.87 + 0.5) = -2, value 2. Halfway, y = -136 gives 0.
    return int(std::abs(std::floor((y - ZERO_Y) / ROW + 0.5)));
}

void TimeWheel::snapTo(int value)
{
    m_value = std::clamp(value, 0, m_last);
    m_snap = Tween::start(m_strip, {{Prop::Y, yOf(m_value)}}, SNAP_MS, Ease::CircIn);
}

double TimeWheel::clamped(double y) const
{
    // The last value has the smallest y, so it is the lower bound: for last = 23 the range is
    // -2836 to -76.
    return std::clamp(y, yOf(m_last), yOf(0));
}

double TimeWheel::fingerY() const
{
    Stage* stage = Stage::instance();
    return stage ? m_frame->mapFromScreen(stage->pointer()).y() : 0;
}

void TimeWheel::pressed(QPointF local)
{
    // A running snap or coast would go on moving the strip against the finger, so all motion ends
    // before the strip's y is taken as the start of the drag.
    m_snap.stop();
    m_coast.stop();
    m_wheel->cancel();
    // Taken in the frame's coordinates, as fingerY() is, so that the two can be subtracted.
    m_downFinger = m_frame->mapFromScreen(m_control->mapToScreen(local)).y();
    m_downStrip = m_strip->y();
    m_downTime = Scheduler::instance()->now();
    m_frames = Scheduler::instance()->addFrameListener(lifetime(), [this] { follow(); });
    if (Stage* stage = Stage::instance())
        m_release = stage->addReleaseListener(lifetime(), [this](QPointF) { released(); });
}

void TimeWheel::follow()
{
    // Worked out from the press each time, not added up: a finger that overshoots an end by 50
    // units must come back those 50 before the strip moves again.
    m_strip->setY(clamped(m_downStrip + fingerY() - m_downFinger));
}

void TimeWheel::released()
{
    // Brings the strip to where the finger lifted, which may have moved since the last frame.
    follow();
    m_frames.reset();
    m_release.reset();
    const qint64 ms = Scheduler::instance()->now() - m_downTime;
    // Judged by the finger's travel, since the strip's own may have been cut short at an end.
    if (!KineticCoast::isFlick(ms, fingerY() - m_downFinger)) {
        snapTo(valueAt(m_strip->y()));
        return;
    }
    // The last argument rounds a y to the nearest row, so the coast can aim at a whole value.
    m_coast.start(m_strip, m_strip->y() - m_downStrip, ms, {yOf(m_last), yOf(0)},
                  [](double y) { return yOf(valueAt(y)); });
    // OK during the coast takes the row it is heading for.
    m_value = std::clamp(valueAt(m_coast.target()), 0, m_last);
}

void TimeWheel::stop()
{
    m_frames.reset();
    m_release.reset();
    m_coast.stop();
    m_control->setActive(false);
    m_wheel->cancel();
    setWheelHandler({});
}

bool TimeWheel::wheeled(const WheelInput& step)
{
    // While a finger holds the strip, wheel steps are taken but change nothing.
    if (m_frames.isActive())
        return true;
    // The end of a scroll moves nothing here but is still passed on to m_wheel below.
    if (step.phase != Qt::ScrollEnd) {
        const double dy = WheelScroll::travelIn(m_frame, step).y();
        if (dy == 0)
            return false;
        m_snap.stop();
        m_coast.stop();
        // The y is held in range first, so valueAt() below stays within 0 .. last.
        m_strip->setY(clamped(m_strip->y() + dy));
        // OK right after a notch takes the value shown.
        m_value = valueAt(m_strip->y());
    }
    m_wheel->stepped(step);
    return true;
}
