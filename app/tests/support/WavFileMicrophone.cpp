/*
 * Delivers samples by elapsed time, not by counting ticks: the timer, collectedSamples() and
 * stop() all go through deliverUntilNow(), which tops m_collected up to what is due.
 */
#include "WavFileMicrophone.h"

#include "media/WavFile.h"
#include "time/Scheduler.h"

#include <algorithm>

WavFileMicrophone::WavFileMicrophone(const QByteArray& wav, bool available, Device device, QObject* parent)
    : Microphone(parent), m_source(WavFile::samples(wav)), m_available(available), m_device(device),
      m_delivery(Lifetime(this), DELIVERY_MS)
{
    m_delivery.onTick = [this] { deliverUntilNow(); };
}

bool WavFileMicrophone::start(qint64 longestMs)
{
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

size_t WavFileMicrophone::collectedSamples()
{
    if (m_capturing)
        deliverUntilNow();
    return m_collected.size();
}

std::vector<float> WavFileMicrophone::stop()
{
    if (!m_capturing)
        return {};
    // Takes in the samples due since the last tick, up to DELIVERY_MS of them, before capturing
    // ends.
    deliverUntilNow();
    m_delivery.stop();
    m_capturing = false;
    return std::exchange(m_collected, {});
}

void WavFileMicrophone::deliverUntilNow()
{
    // With bufferMs 50, 30 ms after the start gives -20, held at 0, and 130 ms gives 80 ms of
    // samples. The clamp matters because samplesIn() is turned into an unsigned count.
    qint64 handedOver = std::max<qint64>(0, Scheduler::instance()->now() - m_startedAt - m_device.bufferMs);
    if (m_device.stallsAfterMs >= 0)
        handedOver = std::min(handedOver, m_device.stallsAfterMs);
    const size_t due = samplesIn(handedOver);
    while (m_collected.size() < due) {
        const size_t i = m_collected.size();
        m_collected.push_back(i < m_source.size() ? m_source[i] : 0.0f);
    }
}
