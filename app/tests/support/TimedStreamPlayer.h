#pragma once

#include "media/StreamPlayer.h"
#include "time/Subscription.h"

// A stream player whose recording lasts `durationMs` on the scheduler's
// clock; a negative duration stands for one that cannot be played, and a
// player without sound output plays nothing (both fail at once, as a later
// event, as the real one does).
class TimedStreamPlayer : public StreamPlayer {
    Q_OBJECT
public:
    TimedStreamPlayer(const QUrl& url, qint64 durationMs, bool hasOutput = true, QObject* parent = nullptr);

    QUrl url() const override { return m_url; }
    void play() override;
    void stop() override;
    bool isPlaying() const override { return m_end.isActive(); }
    int plays() const { return m_plays; }

private:
    QUrl m_url;
    qint64 m_durationMs;
    bool m_hasOutput;
    int m_plays = 0;
    Subscription m_end;
};
