#include "KineticCoast.h"

#include "display/Node.h"

#include <algorithm>
#include <cmath>

KineticCoast::KineticCoast(Lifetime context) : m_timer(std::move(context), TICK_MS, TICKS)
{
    m_timer.onTick = [this] { tick(); };
    m_timer.onComplete = [this] { end(); };
}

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
    m_timer.reset();
    m_timer.start();
}

void KineticCoast::stop()
{
    m_coasting = false;
    m_timer.stop();
}

void KineticCoast::tick()
{
    if (!m_node) {
        stop();
        return;
    }
    const double y = m_node->y();
    const double step = std::ceil((m_target - y) / m_speed);
    // Rounded up, a step toward a smaller y comes to 0 before the target and stays 0 as the speed grows.
    if (std::abs(m_target - y) <= STOP_DISTANCE || step == 0) {
        end();
        return;
    }
    m_node->setY(y + step);
    m_speed *= SPEED_GROWTH;
}

void KineticCoast::end()
{
    if (!m_coasting)
        return;
    stop();
    if (onEnd)
        onEnd();
}
