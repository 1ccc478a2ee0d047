/*
 * Runs the default video input through a capture session that feeds a video sink and a still
 * capture. Frames go from the sink through the converter and out as pictures; stills are matched
 * to their request by id. A non-null camera object is what marks the camera as open, and only that
 * object is remade on each start, while the session, sink and still capture are kept.
 */
#include "QtCamera.h"

#include <QCamera>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

QtCamera::QtCamera(QObject* parent) : Camera(parent)
{
    connect(&m_frames, &FrameConverter::converted, this, [this](const QImage& picture) {
        if (m_camera)
            emit frameReady(picture);
    });
}

QtCamera::~QtCamera()
{
    stop();
}

bool QtCamera::isAvailable() const
{
    return !QMediaDevices::videoInputs().isEmpty();
}

void QtCamera::makeSession()
{
    if (m_session)
        return;
    m_session = std::make_unique<QMediaCaptureSession>();
    m_still = std::make_unique<QImageCapture>();
    m_sink = std::make_unique<QVideoSink>();
    m_still->setFileFormat(QImageCapture::JPEG);
    m_session->setImageCapture(m_still.get());
    m_session->setVideoSink(m_sink.get());
    connect(m_sink.get(), &QVideoSink::videoFrameChanged, this, &QtCamera::showFrame);
    connect(m_still.get(), &QImageCapture::imageSaved, this, &QtCamera::onStillSaved);
    connect(m_still.get(), &QImageCapture::errorOccurred, this, [this](int id) { onStillFailed(id); });
}

void QtCamera::start()
{
    if (m_camera)
        return;
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull()) {
        failLater();
        return;
    }
    makeSession();
    m_camera = std::make_unique<QCamera>(device);
    connect(m_camera.get(), &QCamera::errorOccurred, this, [this](QCamera::Error error) {
        if (error != QCamera::NoError)
            emit failed();
    });
    m_session->setCamera(m_camera.get());
    m_camera->start();
}

void QtCamera::stop()
{
    // Forgetting the id keeps a still that is saved after closing from being reported, as it no
    // longer matches.
    m_pendingStill = -1;
    m_frames.reset();
    if (!m_camera)
        return;
    // Disconnected first, so an error raised while closing is not reported as a failure.
    m_camera->disconnect(this);
    m_camera->stop();
    // The session lets go of the camera before it is deleted.
    m_session->setCamera(nullptr);
    m_camera.reset();
}

void QtCamera::capture(const QString& file)
{
    // The camera test comes first because the still capture exists only once a session was made. A
    // second request during a pending still fails, and the first keeps its id.
    if (!m_camera || m_pendingStill >= 0 || !m_still->isReadyForCapture()) {
        failLater();
        return;
    }
    m_pendingStill = m_still->captureToFile(file);
    if (m_pendingStill < 0)
        failLater();
}

void QtCamera::showFrame(const QVideoFrame& frame)
{
    if (m_camera)
        m_frames.submit(frame);
}

void QtCamera::onStillSaved(int id, const QString& file)
{
    if (id != m_pendingStill)
        return;
    m_pendingStill = -1;
    emit stillSaved(file);
}

void QtCamera::onStillFailed(int id)
{
    if (id != m_pendingStill)
        return;
    m_pendingStill = -1;
    emit failed();
}

void QtCamera::failLater()
{
    QMetaObject::invokeMethod(
        this, [this] { emit failed(); }, Qt::QueuedConnection);
}
