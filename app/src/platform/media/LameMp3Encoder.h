#pragma once

#include "Mp3Encoder.h"

// Constant 64 kbit/s mono at quality 5 with an Info tag in the first frame,
// on the global thread pool.
class LameMp3Encoder : public Mp3Encoder {
    Q_OBJECT
public:
    static constexpr int KBITS_PER_SECOND = 64;
    static constexpr int QUALITY = 5;

    using Mp3Encoder::Mp3Encoder;
    void encode(const QByteArray& wav, Lifetime context, Done done) override;
    // The encoding itself, on the calling thread.
    [[nodiscard]] static QByteArray encodeNow(const QByteArray& wav);
};
