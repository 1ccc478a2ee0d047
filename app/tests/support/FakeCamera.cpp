/*
 * Plays a camera on command: capture() only notes a file, and finishStill() later writes and
 * reports it if no stop() came between.
 */
#include "FakeCamera.h"

#include <QImage>
#include <QPainter>

void FakeCamera::start()
{
    m_started = true;
    ++m_starts;
}

void FakeCamera::stop()
{
    m_started = false;
    m_pending.clear();
}

void FakeCamera::capture(const QString& file)
{
    m_pending = file;
}

void FakeCamera::sendFrame(const QImage& frame)
{
    if (m_started)
        emit frameReady(frame);
}

bool FakeCamera::finishStill(QSize size)
{
    if (!m_started || m_pending.isEmpty())
        return false;
    QImage still(size, QImage::Format_RGB32);
    still.fill(QColor(0x1f, 0x8f, 0x8a));
    QPainter(&still).fillRect(0, 0, size.width() / 2, size.height(), Qt::white);
    // Cleared before the signal, so a stillSaved handler can open the next capture; a failed save
    // ends this one too.
    const QString file = std::exchange(m_pending, {});
    if (!still.save(file, "JPEG", 90))
        return false;
    emit stillSaved(file);
    return true;
}

void FakeCamera::fail()
{
    emit failed();
}
