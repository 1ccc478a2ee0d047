#pragma once

#include <QFuture>
#include <QImage>
#include <QObject>
#include <QVideoFrame>

#include <functional>

// Turns live camera frames into pictures on a pool thread, so a large frame's
// conversion never holds up the interface. One conversion runs at a time; a frame
// that arrives meanwhile waits, replaced by any newer one, so a slow conversion
// shows the newest picture next instead of falling behind.
class FrameConverter : public QObject {
    Q_OBJECT
public:
    using Convert = std::function<QImage(const QVideoFrame&)>;

    // `convert` runs on the pool thread; by default the frame's own toImage().
    explicit FrameConverter(QObject* parent = nullptr, Convert convert = {});
    // Waits for a conversion under way: it may still read the frame.
    ~FrameConverter() override;

    void submit(const QVideoFrame& frame);
    // Drops the waiting frame; a conversion under way is not reported.
    void reset();

signals:
    void converted(const QImage& picture);

private:
    void convertNext();
    void finished(quint64 generation, const QImage& picture);

    Convert m_convert;
    QVideoFrame m_waiting;
    bool m_busy = false;
    quint64 m_generation = 0;
    QFuture<void> m_running;
};
