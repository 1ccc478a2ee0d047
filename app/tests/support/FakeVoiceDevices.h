#pragma once

#include "FixedSizeMp3Encoder.h"
#include "WavFileMicrophone.h"
#include "media/VoiceDevices.h"

#include <QByteArray>
#include <QHash>
#include <QPointer>

class TimedStreamPlayer;
class TimedWavPlayer;

// Voice doubles on the scheduler's clock: microphones that hear a WAV
// recording, the real LAME encoder unless an output size is set, players that
// last a set time. Remembers the last of each it made.
class FakeVoiceDevices : public VoiceDevices {
    Q_OBJECT
public:
    static constexpr qint64 DEFAULT_STREAM_MS = 3000;

    Microphone* createMicrophone(QObject* owner) override;
    Mp3Encoder* createMp3Encoder(QObject* owner) override;
    StreamPlayer* createStreamPlayer(const QUrl& url, QObject* owner) override;
    WavPlayer* createWavPlayer(QObject* owner) override;

    // What the microphones hear (silence by default).
    void setHeard(const QByteArray& wav) { m_heard = wav; }
    // false: no input device (start() fails).
    void setMicrophoneAvailable(bool available) { m_micAvailable = available; }
    // How the microphones made from now on hand their samples over (see WavFileMicrophone).
    void setMicrophoneDevice(WavFileMicrophone::Device device) { m_micDevice = device; }
    // Encoders made from now on give `bytes` of output after `delayMs`; a negative size: the real encoder.
    void setEncodedSize(qsizetype bytes, qint64 delayMs = FixedSizeMp3Encoder::DEFAULT_DELAY_MS)
    {
        m_encodedSize = bytes;
        m_encodeDelayMs = delayMs;
    }
    // false: no sound output; the players made from now on fail to play.
    void setSoundOutput(bool available) { m_soundOutput = available; }
    // How long the stream at `url` plays; negative: it cannot be played.
    void setStreamLength(const QUrl& url, qint64 ms) { m_streamMs.insert(url, ms); }

    // The rows of a _data() table for the two ways a recording goes unheard:
    // "streamMs" and "soundOutput" to set, and the text "said" about it.
    static void addUnheardRows();

    WavFileMicrophone* lastMicrophone() const { return m_lastMicrophone; }
    FixedSizeMp3Encoder* lastFixedEncoder() const { return m_lastFixedEncoder; }
    TimedStreamPlayer* lastStreamPlayer() const { return m_lastStream; }
    TimedWavPlayer* lastWavPlayer() const { return m_lastWav; }
    int microphonesMade() const { return m_microphonesMade; }

private:
    QByteArray m_heard;
    bool m_micAvailable = true;
    WavFileMicrophone::Device m_micDevice;
    bool m_soundOutput = true;
    qsizetype m_encodedSize = -1;
    qint64 m_encodeDelayMs = FixedSizeMp3Encoder::DEFAULT_DELAY_MS;
    QHash<QUrl, qint64> m_streamMs;
    int m_microphonesMade = 0;
    QPointer<WavFileMicrophone> m_lastMicrophone;
    QPointer<FixedSizeMp3Encoder> m_lastFixedEncoder;
    QPointer<TimedStreamPlayer> m_lastStream;
    QPointer<TimedWavPlayer> m_lastWav;
};
