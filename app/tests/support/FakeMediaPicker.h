#pragma once

#include "media/MediaPicker.h"

#include <QList>

// The pickers for tests: availability set per source, launches recorded, and
// the open launch answered on demand as the system would, later.
class FakeMediaPicker : public MediaPicker {
    Q_OBJECT
public:
    bool isAvailable(Source source) const override;
    void launch(Source source, Lifetime context, Done done) override;

    void setAvailable(Source source, bool available);
    const QList<Source>& launches() const { return m_launches; }
    // Whether a launch waits for its answer.
    bool isOpen() const { return bool(m_done); }
    // Answers the open launch; returns false when none is open. The answer
    // is dropped, as the system's would be, once the caller's lifetime is over.
    bool answer(const Result& result);

private:
    bool m_camera = true;
    bool m_gallery = true;
    QList<Source> m_launches;
    Lifetime m_context = Lifetime::ended();
    Done m_done;
};
