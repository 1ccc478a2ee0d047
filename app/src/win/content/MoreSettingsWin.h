#pragma once

#include "display/Node.h"

#include <functional>

class Rect;
class TouchArea;

// The page of further settings: a title bar with a back button over the
// app's name and version. It lies on the main frame above everything in it.
class MoreSettingsWin : public Node {
    Q_OBJECT
public:
    static constexpr qint64 SLIDE_MS = 200;

    // Goes on top of the main frame at x = myStageWidth and slides in to 0.
    // `onClosed` runs once, when it starts to close or is removed, whichever comes first.
    explicit MoreSettingsWin(std::function<void()> onClosed);

    // Slides out to x = myStageWidth and removes itself; later calls do nothing.
    void clearWin();

    Rect* topBg = nullptr;
    TouchArea* backBn = nullptr;

protected:
    void onRemoved() override;

private:
    void buildTitleBar();
    void buildAbout();
    void notifyClosed();

    std::function<void()> m_onClosed;
    bool m_closing = false;
};
