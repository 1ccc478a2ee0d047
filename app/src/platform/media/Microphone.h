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
    // Starts collecting. Returns false, collecting nothing, when there is no
    // input device or the system refuses access to it.
    virtual bool start() = 0;
    // Stops collecting and hands over what was collected (empty when not capturing).
    [[nodiscard]] virtual std::vector<float> stop() = 0;
    [[nodiscard]] virtual bool isCapturing() const = 0;
};
