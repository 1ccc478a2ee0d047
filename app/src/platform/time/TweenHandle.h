#pragma once

#include <QPointer>

class Tween;

// A tween owned like a timer: it stops, without completing, when the handle
// goes, is stopped or is given another tween. Moving the handle moves the
// tween. A default-made handle holds none.
class [[nodiscard]] TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(Tween* tween);
    TweenHandle(TweenHandle&& other) noexcept;
    // Stops the tween this handle held, then takes over `other`'s.
    TweenHandle& operator=(TweenHandle&& other) noexcept;
    TweenHandle(const TweenHandle&) = delete;
    TweenHandle& operator=(const TweenHandle&) = delete;
    ~TweenHandle();

    // Stops the tween now; does nothing once it is over.
    void stop();
    [[nodiscard]] bool isRunning() const;

private:
    QPointer<Tween> m_tween;
};
