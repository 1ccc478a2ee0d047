/*
 * Plays one address through QMediaPlayer and turns its status changes and errors into ended(),
 * failed() and loadingSettled(). m_playing records that a playback still owes its caller an
 * outcome: play() sets it, while stop(), finish() and fail() clear it. Because it is cleared
 * before the signal goes out, an error followed by InvalidMedia reports one failure, not two.
 */
#include "QtStreamPlayer.h"

#include "QtVoiceDevices.h"

#include <QAudioOutput>
#include <QTimer>

QtStreamPlayer::QtStreamPlayer(const QUrl& url, QObject* parent) : StreamPlayer(parent), m_url(url)
{
    m_player = new QMediaPlayer(this);
    m_output = new QAudioOutput(this);
    m_output->setVolume(1.0);
    m_player->setAudioOutput(m_output);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, &QtStreamPlayer::onStatus);
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this] {
        if (m_playing)
            fail(PlaybackFailure::Unplayable);
        emit loadingSettled();
    });
    // Set after the connections, so signals raised by loading are heard. A bad address is never
    // set, and isInvalid() then finds the source empty.
    if (url.isValid() && !url.isEmpty())
        m_player->setSource(url);
}

bool QtStreamPlayer::isLoaded() const
{
    const auto status = m_player->mediaStatus();
    return status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia ||
           status == QMediaPlayer::BufferingMedia || status == QMediaPlayer::EndOfMedia;
}

bool QtStreamPlayer::isInvalid() const
{
    return m_player->mediaStatus() == QMediaPlayer::InvalidMedia || m_player->error() != QMediaPlayer::NoError ||
           m_player->source().isEmpty();
}

void QtStreamPlayer::play()
{
    // Set before the checks, because failSoon() reports only while this is still true.
    m_playing = true;
    if (!QtVoiceDevices::hasAudioOutput()) {
        failSoon(PlaybackFailure::NoOutput);
        return;
    }
    if (isInvalid()) {
        failSoon(PlaybackFailure::Unplayable);
        return;
    }
    m_player->setPosition(0);
    m_player->play();
}

void QtStreamPlayer::stop()
{
    // Cleared first, so a status change raised by the player's stop() is not reported as an
    // outcome.
    m_playing = false;
    m_player->stop();
}

void QtStreamPlayer::onStatus(QMediaPlayer::MediaStatus status)
{
    if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::InvalidMedia)
        emit loadingSettled();
    if (!m_playing)
        return;
    if (status == QMediaPlayer::EndOfMedia)
        finish();
    else if (status == QMediaPlayer::InvalidMedia)
        fail(PlaybackFailure::Unplayable);
}

void QtStreamPlayer::finish()
{
    m_playing = false;
    emit ended();
}

void QtStreamPlayer::fail(PlaybackFailure why)
{
    m_playing = false;
    emit failed(why);
}

void QtStreamPlayer::failSoon(PlaybackFailure why)
{
    QTimer::singleShot(0, this, [this, why] {
        if (m_playing)
            fail(why);
    });
}
