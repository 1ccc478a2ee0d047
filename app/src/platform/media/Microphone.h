#pragma once

#include <QObject>

#include <vector>

// The default microphone, collecting mono float samples at SAMPLE_RATE in
// memory while it captures. One capture at a time.
class Microphone : public QObject {
    Q_OBJECT
public:
    static constexpr int SAMPLE_RATE = 44100;

    using QObject::QObject;
    // Starts collecting, with room for `longestMs` set aside at once (so a
    // long capture is not copied as it grows; more still fits). Returns false,
    // collecting nothing, when there is no input device or the system refuses
    // access to it.
    virtual bool start(qint64 longestMs) = 0;
    // The samples of `ms` at SAMPLE_RATE.
    [[nodiscard]] static size_t samplesIn(qint64 ms) { return size_t(ms * SAMPLE_RATE / 1000); }
    // Stops collecting and hands over what was collected (empty when not capturing).
    [[nodiscard]] virtual std::vector<float> stop() = 0;
    [[nodiscard]] virtual bool isCapturing() const = 0;
};
