#pragma once

#include "Camera.h"
#include "FrameConverter.h"

#include <memory>

class QCamera;
class QImageCapture;
class QMediaCaptureSession;
class QVideoFrame;
class QVideoSink;

// The default video input through Qt Multimedia: the live picture from a
// video sink, converted off the interface thread, stills from an image capture
// written by the backend. Nothing of the media backend is made before the camera
// is first opened.
class QtCamera : public Camera {
    Q_OBJECT
public:
    explicit QtCamera(QObject* parent = nullptr);
    ~QtCamera() override;

    bool isAvailable() const override;
    void start() override;
    void stop() override;
    void capture(const QString& file) override;

private:
    void makeSession();
    void showFrame(const QVideoFrame& frame);
    void onStillSaved(int id, const QString& file);
    void onStillFailed(int id);
    // Reports a failure from the event loop, as every other answer comes.
    void failLater();

    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QImageCapture> m_still;
    std::unique_ptr<QVideoSink> m_sink;
    std::unique_ptr<QCamera> m_camera;
    int m_pendingStill = -1;
    FrameConverter m_frames; // declared last, so it goes first: it waits for a conversion under way
};
