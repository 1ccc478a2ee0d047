/*
 * Records the default audio input into a growing vector of mono floats. start() opens the source
 * and connects readyRead to collect(), which turns whole frames into samples. collectedSamples()
 * and stop() call collect() as well, so bytes still waiting in the device are counted. A non-null
 * m_source means a capture is running, and start() refuses another until it is released.
 */
#include "QtMicrophone.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QMediaDevices>

namespace {
QAudioFormat monoFormat(QAudioFormat::SampleFormat sampleFormat)
{
    QAudioFormat format;
    format.setSampleRate(Microphone::SAMPLE_RATE);
    format.setChannelCount(1);
    format.setSampleFormat(sampleFormat);
    return format;
}
} // namespace

QtMicrophone::~QtMicrophone()
{
    release();
}

bool QtMicrophone::start(qint64 longestMs)
{
    if (m_source || !hasAccess())
        return false;
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull())
        return false;
    m_format = monoFormat(QAudioFormat::Float);
    if (!device.isFormatSupported(m_format))
        m_format = monoFormat(QAudioFormat::Int16);
    m_source = new QAudioSource(device, m_format, this);
    m_source->setVolume(1.0);
    m_input = m_source->start();
    if (!m_input || m_source->error() != QAudio::NoError) {
        release();
        return false;
    }
    m_samples.reserve(samplesIn(longestMs));
    connect(m_input, &QIODevice::readyRead, this, &QtMicrophone::collect);
    return true;
}

size_t QtMicrophone::collectedSamples()
{
    collect();
    return m_samples.size();
}

std::vector<float> QtMicrophone::stop()
{
    if (!m_source)
        return {};
    // This must come before release(), which clears m_input: collect() would then return at once
    // and the last bytes would be lost.
    collect();
    release();
    m_partialFrame.clear();
    return std::exchange(m_samples, {});
}

void QtMicrophone::collect()
{
    if (!m_input)
        return;
    const QByteArray bytes = m_partialFrame + m_input->readAll();
    const int frameBytes = m_format.bytesPerFrame();
    // With 16-bit mono a frame is 2 bytes, so 7 bytes give 3 samples and the seventh waits in
    // m_partialFrame.
    const qsizetype frames = bytes.size() / frameBytes;
    for (qsizetype i = 0; i < frames; ++i)
        m_samples.push_back(m_format.normalizedSampleValue(bytes.constData() + i * frameBytes));
    m_partialFrame = bytes.mid(frames * frameBytes);
}

void QtMicrophone::release()
{
    if (!m_source)
        return;
    m_source->stop();
    delete m_source;
    m_source = nullptr;
    m_input = nullptr;
}
