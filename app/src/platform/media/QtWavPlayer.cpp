/*
 * Plays the samples of an in-memory WAV recording by letting a QAudioSink pull them from m_pcm.
 * Each play() makes a new sink, and release() takes it down on a stop, an end, an error or the
 * next play().
 */
#include "QtWavPlayer.h"

#include "Microphone.h"
#include "QtVoiceDevices.h"
#include "WavFile.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>
#include <QTimer>

QtWavPlayer::~QtWavPlayer()
{
    release();
}

void QtWavPlayer::play(const QByteArray& wav)
{
    // Besides silencing the old sink, this closes m_pcm; QBuffer ignores setData() while it is
    // open.
    release();
    if (!QtVoiceDevices::hasAudioOutput()) {
        failSoon(PlaybackFailure::NoOutput);
        return;
    }
    if (wav.size() <= WavFile::HEADER_BYTES || WavFile::pcm(wav).empty()) {
        failSoon(PlaybackFailure::Unplayable);
        return;
    }
    QAudioFormat format;
    format.setSampleRate(Microphone::SAMPLE_RATE);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    m_pcm.setData(wav.mid(WavFile::HEADER_BYTES));
    m_pcm.open(QIODevice::ReadOnly);
    m_sink = new QAudioSink(QMediaDevices::defaultAudioOutput(), format, this);
    connect(m_sink, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        // Idle: the buffer ran dry; Stopped with an error: the device gave up.
        if (state == QAudio::IdleState) {
            // Released before the signal, so a listener sees isPlaying() false and may call play()
            // again.
            release();
            emit ended();
        } else if (state == QAudio::StoppedState && m_sink->error() != QAudio::NoError) {
            release();
            emit failed(PlaybackFailure::Unplayable);
        }
    });
    m_sink->start(&m_pcm);
}

void QtWavPlayer::stop()
{
    release();
}

void QtWavPlayer::failSoon(PlaybackFailure why)
{
    QTimer::singleShot(0, this, [this, why] { emit failed(why); });
}

void QtWavPlayer::release()
{
    if (!m_sink)
        return;
    // This can run inside the sink's own stateChanged, hence deleteLater(); disconnecting first
    // keeps stop() from re-entering the handler.
    QAudioSink* sink = std::exchange(m_sink, nullptr);
    sink->disconnect(this);
    sink->stop();
    sink->deleteLater();
    m_pcm.close();
}
