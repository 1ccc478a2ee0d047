#include "KineticCoast.h"

#include "display/Node.h"
#include "time/Scheduler.h"

#include <algorithm>
#include <cmath>

KineticCoast::KineticCoast(Lifetime context) : m_context(std::move(context)) {}

bool KineticCoast::isFlick(qint64 ms, double travel)
{
    return ms > ROLL_MIN_MS && ms < ROLL_MAX_MS && std::abs(travel) > FLICK_TRAVEL;
}

void KineticCoast::start(Node* node, double moved, qint64 ms, Range range, const std::function<double(double)>& settle)
{
    m_node = node;
    m_speed = std::abs(moved / double(ms)) * SPEED_FACTOR;
    const double distance = moved == 0 ? 0 : std::copysign(m_speed * DISTANCE_FACTOR, moved);
    m_target = std::clamp(node->y() + distance, range.lowest, range.highest);
    if (settle)
        m_target = settle(m_target);
    m_coasting = true;
    m_startedAt = Scheduler::instance()->now();
    m_stepsRun = 0;
    m_frames = Scheduler::instance()->addFrameListener(m_context, [this] { onFrame(); });
}

void KineticCoast::stop()
{
    m_coasting = false;
    m_frames.reset();
}

void KineticCoast::onFrame()
{
    // The steps keep their own times; a frame shows where the last one due left the node.
    const qint64 due = std::min<qint64>(TICKS, (Scheduler::instance()->now() - m_startedAt) / TICK_MS);
    while (m_stepsRun < due) {
        ++m_stepsRun;
        if (!step())
            return;
    }
    if (m_stepsRun == TICKS)
        end();
}

bool KineticCoast::step()
{
    if (!m_node) {
        stop();
        return false;
    }
    const double y = m_node->y();
    const double move = std::ceil((m_target - y) / m_speed);
    // Rounded up, a step toward a smaller y comes to 0 before the target and stays 0 as the speed grows.
    if (std::abs(m_target - y) <= STOP_DISTANCE || move == 0) {
        end();
        return false;
    }
    m_node->setY(y + move);
    m_speed *= SPEED_GROWTH;
    return true;
}

void KineticCoast::end()
{
    if (!m_coasting)
        return;
    stop();
    if (onEnd)
        onEnd();
}
