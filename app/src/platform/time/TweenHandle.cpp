/*
 * Ties a tween's run to a handle. The QPointer turns null once the tween has deleted itself, so
 * kill() is not called on a destroyed object.
 */
#include "TweenHandle.h"

#include "Tween.h"

#include <utility>

TweenHandle::TweenHandle(Tween* tween) : m_tween(tween) {}

TweenHandle::TweenHandle(TweenHandle&& other) noexcept : m_tween(std::exchange(other.m_tween, nullptr)) {}

TweenHandle& TweenHandle::operator=(TweenHandle&& other) noexcept
{
    // Without this check a self-move would stop the tween.
    if (this != &other) {
        stop();
        m_tween = std::exchange(other.m_tween, nullptr);
    }
    return *this;
}

TweenHandle::~TweenHandle()
{
    stop();
}

void TweenHandle::stop()
{
    if (Tween* tween = std::exchange(m_tween, nullptr))
        tween->kill();
}

bool TweenHandle::isRunning() const
{
    return m_tween && m_tween->isRunning();
}
