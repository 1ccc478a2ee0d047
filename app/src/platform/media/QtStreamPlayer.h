#pragma once

#include "StreamPlayer.h"

#include <QMediaPlayer>

class QAudioOutput;

// A QMediaPlayer on the default output, loading its address when made.
class QtStreamPlayer : public StreamPlayer {
    Q_OBJECT
public:
    QtStreamPlayer(const QUrl& url, QObject* parent = nullptr);

    QUrl url() const override { return m_url; }
    void play() override;
    void stop() override;
    bool isPlaying() const override { return m_playing; }
    // Whether the stream has loaded far enough to play.
    [[nodiscard]] bool isLoaded() const;
    [[nodiscard]] bool isInvalid() const;

signals:
    void loadingSettled();

private:
    void onStatus(QMediaPlayer::MediaStatus status);
    void finish();
    void fail(PlaybackFailure why);
    // fail() as a later event, unless stopped meanwhile.
    void failSoon(PlaybackFailure why);

    QUrl m_url;
    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_output = nullptr;
    bool m_playing = false;
};
