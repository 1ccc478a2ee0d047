#include "FakeVoiceDevices.h"

#include "FixedSizeMp3Encoder.h"
#include "TimedStreamPlayer.h"
#include "TimedWavPlayer.h"
#include "WavFileMicrophone.h"
#include "media/LameMp3Encoder.h"
#include "static/media/PlaybackTexts.h"

#include <QTest>

Microphone* FakeVoiceDevices::createMicrophone(QObject* owner)
{
    ++m_microphonesMade;
    auto* microphone = new WavFileMicrophone(m_heard, m_micAvailable, m_micDevice, owner);
    m_lastMicrophone = microphone;
    return microphone;
}

Mp3Encoder* FakeVoiceDevices::createMp3Encoder(QObject* owner)
{
    // A negative size selects real MP3 encoding; zero or more selects an encoder with that fixed
    // size and a set delay.
    if (m_encodedSize < 0)
        return new LameMp3Encoder(owner);
    auto* encoder = new FixedSizeMp3Encoder(m_encodedSize, m_encodeDelayMs, owner);
    m_lastFixedEncoder = encoder;
    return encoder;
}

StreamPlayer* FakeVoiceDevices::createStreamPlayer(const QUrl& url, QObject* owner)
{
    // A URL without its own entry in the table plays for the default length.
    auto* player = new TimedStreamPlayer(url, m_streamMs.value(url, DEFAULT_STREAM_MS), m_soundOutput, owner);
    m_lastStream = player;
    return player;
}

WavPlayer* FakeVoiceDevices::createWavPlayer(QObject* owner)
{
    auto* player = new TimedWavPlayer(m_soundOutput, owner);
    m_lastWav = player;
    return player;
}

void FakeVoiceDevices::addUnheardRows()
{
    // The values in each row must follow this column order. Each row breaks one thing only: a
    // length of -1 with working output, then a playable stream without output.
    QTest::addColumn<qint64>("streamMs");
    QTest::addColumn<bool>("soundOutput");
    QTest::addColumn<QString>("said");
    QTest::newRow("a stream that cannot be played") << qint64(-1) << true << PlaybackTexts::FAILED;
    QTest::newRow("no sound output") << DEFAULT_STREAM_MS << false << PlaybackTexts::NO_OUTPUT;
}
