#pragma once

#include <QPointer>

#include <functional>

class QObject;

// The one recording that plays at a time in the whole app, a voice bubble of the
// dialog or a sound row of the column: starting one stops the one before.
class OnePlayback {
public:
    OnePlayback() = delete;

    // Makes `owner` the one that plays. The one before, when it is another owner still
    // alive, is stopped first through the `stop` it gave.
    static void begin(QObject* owner, std::function<void()> stop);
    // Tells that `owner` stopped by itself; does nothing when it is not the one playing.
    static void end(const QObject* owner);
    [[nodiscard]] static bool isPlaying(const QObject* owner);

private:
    static inline QPointer<QObject> s_owner;
    static inline std::function<void()> s_stop;
};
