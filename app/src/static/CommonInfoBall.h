#pragma once

#include "display/Node.h"

class Label;
class Rect;

// The toast: a short message near the bottom of the screen for a few seconds.
// Only one shows at a time; a message given while one shows is dropped.
class CommonInfoBall : public Node {
    Q_OBJECT
public:
    static constexpr int DEFAULT_SECONDS = 2;
    static constexpr double WRAP_WIDTH = 560;

    // Shows `msg` for `seconds` on top of the stage, unless a toast is showing.
    static void show(const QString& msg, int seconds = DEFAULT_SECONDS);

    Label* infoTxt = nullptr;

private:
    CommonInfoBall(const QString& msg, int time);
    void layoutBox();
    void placeOnScreen();

    Rect* m_box = nullptr;
};
