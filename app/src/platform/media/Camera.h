#pragma once

#include "ServiceSlot.h"

#include <QImage>
#include <QObject>
#include <QString>

// The phone's camera as the viewfinder needs it: a live picture while it is
// open, one still taken into a JPEG file on demand, and an error when either
// cannot be had. What it reports comes later, from the event loop, never from
// inside the call that asked for it; listeners connect with their lifetime's
// object as the context.
class Camera : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The installed camera; null when none is (then there is no camera).
    [[nodiscard]] static Camera* instance() { return slot.find(); }
    static inline ServiceSlot<Camera> slot;

    // Whether a camera is there to be opened now.
    [[nodiscard]] virtual bool isAvailable() const = 0;
    // Opens the camera: frameReady follows for every new picture, or failed.
    virtual void start() = 0;
    // Closes the camera; a still under way is not reported any more.
    virtual void stop() = 0;
    // Takes one still into `file` (JPEG): stillSaved or failed follows.
    virtual void capture(const QString& file) = 0;

signals:
    void frameReady(const QImage& frame);
    void stillSaved(const QString& file);
    void failed();
};
