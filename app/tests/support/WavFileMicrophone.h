#pragma once

#include "media/Microphone.h"
#include "time/Timer.h"

#include <QByteArray>

// A microphone that "hears" a WAV recording: while capturing it delivers the
// recording's samples at the real rate of the scheduler's clock (silence once
// the recording is over), so the samples collected match the time held.
class WavFileMicrophone : public Microphone {
    Q_OBJECT
public:
    static constexpr qint64 DELIVERY_MS = 10;

    WavFileMicrophone(const QByteArray& wav, bool available, QObject* parent = nullptr);

    bool start(qint64 longestMs) override;
    std::vector<float> stop() override;
    bool isCapturing() const override { return m_capturing; }

private:
    void deliverUntilNow();

    std::vector<float> m_source;
    bool m_available;
    bool m_capturing = false;
    qint64 m_startedAt = 0;
    std::vector<float> m_collected;
    Timer m_delivery;
};
