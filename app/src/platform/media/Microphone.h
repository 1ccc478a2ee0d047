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
    // Takes in what the device has handed over so far and returns how many samples are
    // collected (0 when not capturing). What the device still holds in its own buffer is
    // not among them: a caller that wants all of a hold waits until they have come.
    [[nodiscard]] virtual size_t collectedSamples() = 0;
    // Stops collecting and hands over what was collected (empty when not capturing).
    // What the device still held is lost with it.
    [[nodiscard]] virtual std::vector<float> stop() = 0;
    [[nodiscard]] virtual bool isCapturing() const = 0;
};
