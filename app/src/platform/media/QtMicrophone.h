#pragma once

#include "Microphone.h"

#include <QAudioFormat>
#include <QByteArray>

class QAudioSource;
class QIODevice;

// The default audio input through QAudioSource: 44,100 Hz mono floats where
// the device takes them, else 16-bit samples converted to floats; volume at
// the top of the scale.
class QtMicrophone : public Microphone {
    Q_OBJECT
public:
    using Microphone::Microphone;
    ~QtMicrophone() override;

    bool start(qint64 longestMs) override;
    size_t collectedSamples() override;
    std::vector<float> stop() override;
    bool isCapturing() const override { return m_source != nullptr; }

private:
    // Whether the system lets the app record; may ask the user, answering
    // false until they agree (QtMicrophone_<system>).
    static bool hasAccess();
    void collect();
    void release();

    QAudioSource* m_source = nullptr;
    QIODevice* m_input = nullptr;
    QAudioFormat m_format;
    std::vector<float> m_samples;
    // The start of a frame that a read cut in two; the next read completes it.
    QByteArray m_partialFrame;
};
