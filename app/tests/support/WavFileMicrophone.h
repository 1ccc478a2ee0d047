#pragma once

#include "media/Microphone.h"
#include "time/Timer.h"

#include <QByteArray>

// A microphone that "hears" a WAV recording: while capturing it delivers the
// recording's samples at the real rate of the scheduler's clock (silence once
// the recording is over), so the samples collected match the time held.
// Like a real device it may keep the last `bufferMs` in a buffer of its own,
// handed over only later and lost on stop; and it may stall, delivering
// nothing after `stallsAfterMs` of samples (negative: never).
class WavFileMicrophone : public Microphone {
    Q_OBJECT
public:
    static constexpr qint64 DELIVERY_MS = 10;

    struct Device {
        qint64 bufferMs = 0;
        qint64 stallsAfterMs = -1;
    };

    WavFileMicrophone(const QByteArray& wav, bool available, Device device, QObject* parent = nullptr);

    bool start(qint64 longestMs) override;
    size_t collectedSamples() override;
    std::vector<float> stop() override;
    bool isCapturing() const override { return m_capturing; }

private:
    void deliverUntilNow();

    std::vector<float> m_source;
    bool m_available;
    Device m_device;
    bool m_capturing = false;
    qint64 m_startedAt = 0;
    std::vector<float> m_collected;
    Timer m_delivery;
};
