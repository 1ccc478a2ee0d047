#pragma once

#include "ServiceSlot.h"
#include "time/Lifetime.h"

#include <QObject>
#include <QString>

#include <functional>

// The phone's two sources of a still picture: the camera and the photo
// gallery. Each hands back one picture file, a cancel or an error. The file
// is a promise of the picture (a path or a content address that QFile opens);
// the caller decodes it.
class MediaPicker : public QObject {
    Q_OBJECT
public:
    enum class Source { Camera, Gallery };
    enum class Outcome { Picked, Cancelled, Failed };

    struct Result {
        Outcome outcome = Outcome::Cancelled;
        QString file; // set when Picked
    };
    using Done = std::function<void(const Result&)>;

    // The installed picker; null when none is (then no source is available).
    [[nodiscard]] static MediaPicker* instance() { return slot.find(); }
    static inline ServiceSlot<MediaPicker> slot;

    // Returns whether `source` can be launched on this system now.
    [[nodiscard]] virtual bool isAvailable(Source source) const = 0;
    // Launches `source`; `done` runs once, later, while `context` lives. An
    // unavailable source reports Failed. A second launch while one is open
    // ends the first as Cancelled.
    virtual void launch(Source source, Lifetime context, Done done) = 0;
};
