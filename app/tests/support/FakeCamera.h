#pragma once

#include "media/Camera.h"

#include <QSize>

// A camera for tests: present or not, opened and closed as the viewfinder
// asks, with frames, stills and failures sent when the test says.
class FakeCamera : public Camera {
    Q_OBJECT
public:
    bool isAvailable() const override { return m_available; }
    void start() override;
    void stop() override;
    void capture(const QString& file) override;

    void setAvailable(bool available) { m_available = available; }
    bool isStarted() const { return m_started; }
    int starts() const { return m_starts; }
    // Where the open capture writes, empty when none waits.
    const QString& pendingStill() const { return m_pending; }

    // A new picture of the live view.
    void sendFrame(const QImage& frame);
    // Writes a JPEG of `size` into the open capture's file and reports it; false when none is open.
    bool finishStill(QSize size);
    void fail();

private:
    bool m_available = true;
    bool m_started = false;
    int m_starts = 0;
    QString m_pending;
};
