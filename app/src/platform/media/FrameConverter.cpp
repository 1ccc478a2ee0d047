#include "FrameConverter.h"

#include <QtConcurrent/QtConcurrentRun>

FrameConverter::FrameConverter(QObject* parent, Convert convert)
    : QObject(parent),
      m_convert(convert ? std::move(convert) : [](const QVideoFrame& frame) { return frame.toImage(); })
{
}

FrameConverter::~FrameConverter()
{
    m_running.waitForFinished();
}

void FrameConverter::submit(const QVideoFrame& frame)
{
    if (!frame.isValid())
        return;
    m_waiting = frame;
    if (!m_busy)
        convertNext();
}

void FrameConverter::reset()
{
    m_waiting = QVideoFrame();
    ++m_generation;
}

void FrameConverter::convertNext()
{
    if (!m_waiting.isValid())
        return;
    m_busy = true;
    const QVideoFrame frame = std::exchange(m_waiting, QVideoFrame());
    const quint64 generation = m_generation;
    // The destructor waits for this task, so `this` outlives it; the answer is queued
    // to this object's thread and dropped with the object if that has gone meanwhile.
    m_running = QtConcurrent::run([this, convert = m_convert, frame, generation] {
        const QImage picture = convert(frame);
        QMetaObject::invokeMethod(
            this, [this, generation, picture] { finished(generation, picture); }, Qt::QueuedConnection);
    });
}

void FrameConverter::finished(quint64 generation, const QImage& picture)
{
    m_busy = false;
    if (generation == m_generation && !picture.isNull())
        emit converted(picture);
    convertNext();
}
