#pragma once

#include "media/Mp3Encoder.h"
#include "time/Subscription.h"

#include <QList>

#include <vector>

// An encoder whose output is `bytes` long, a pattern taken from the WAV
// (so each recording's output is its own), complete `delayMs` later on the
// scheduler's clock.
class FixedSizeMp3Encoder : public Mp3Encoder {
    Q_OBJECT
public:
    static constexpr qint64 DEFAULT_DELAY_MS = 100;

    FixedSizeMp3Encoder(qsizetype bytes, qint64 delayMs, QObject* parent = nullptr);
    void encode(const QByteArray& wav, Lifetime context, Done done) override;
    // What each encode() was given, in order.
    const QList<QByteArray>& inputs() const { return m_inputs; }

private:
    qsizetype m_bytes;
    qint64 m_delayMs;
    QList<QByteArray> m_inputs;
    std::vector<Subscription> m_pending;
};
