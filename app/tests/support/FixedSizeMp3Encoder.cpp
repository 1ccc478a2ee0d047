/*
 * Fakes an encode by stretching the WAV's SHA-256 digest to the configured size and handing it
 * over later through the scheduler.
 */
#include "FixedSizeMp3Encoder.h"

#include "time/Scheduler.h"

#include <QCryptographicHash>

FixedSizeMp3Encoder::FixedSizeMp3Encoder(qsizetype bytes, qint64 delayMs, QObject* parent)
    : Mp3Encoder(parent), m_bytes(bytes), m_delayMs(delayMs)
{
}

void FixedSizeMp3Encoder::encode(const QByteArray& wav, Lifetime context, Done done)
{
    m_inputs.append(wav);
    const QByteArray seed = QCryptographicHash::hash(wav, QCryptographicHash::Sha256);
    // One repeat beyond the quotient covers the remainder: for 100 bytes, the 32-byte digest is
    // repeated 4 times and cut.
    QByteArray out = seed.repeated(int(m_bytes / seed.size() + 1)).left(m_bytes);
    // Ends with the encoder too, as the real one's completion does.
    m_pending.push_back(Scheduler::instance()->callLater(
        m_delayMs, Lifetime(this),
        [context, out = std::move(out), done = std::move(done)] { context.guard(done)(out); }));
}
