/*
 * Fills the collected samples from the recording according to the time since start(), on each
 * timer tick and once more in stop().
 */
#include "WavFileMicrophone.h"

#include "media/WavFile.h"
#include "time/Scheduler.h"

WavFileMicrophone::WavFileMicrophone(const QByteArray& wav, bool available, QObject* parent)
    : Microphone(parent), m_source(WavFile::samples(wav)), m_available(available),
      m_delivery(Lifetime(this), DELIVERY_MS)
{
    m_delivery.onTick = [this] { deliverUntilNow(); };
}

bool WavFileMicrophone::start(qint64 longestMs)
{
    // A second start is refused and leaves the running capture as it is.
    if (!m_available || m_capturing)
        return false;
    m_capturing = true;
    m_startedAt = Scheduler::instance()->now();
    m_collected.clear();
    m_collected.reserve(samplesIn(longestMs));
    m_delivery.reset();
    m_delivery.start();
    return true;
}

std::vector<float> WavFileMicrophone::stop()
{
    if (!m_capturing)
        return {};
    // Picks up the samples due since the last tick, which would otherwise be lost.
    deliverUntilNow();
    m_delivery.stop();
    m_capturing = false;
    return std::exchange(m_collected, {});
}

void WavFileMicrophone::deliverUntilNow()
{
    // Counting from the start instead of per tick lets a late tick catch up.
    const qint64 elapsed = Scheduler::instance()->now() - m_startedAt;
    const size_t due = samplesIn(elapsed);
    while (m_collected.size() < due) {
        const size_t i = m_collected.size();
        m_collected.push_back(i < m_source.size() ? m_source[i] : 0.0f);
    }
}
