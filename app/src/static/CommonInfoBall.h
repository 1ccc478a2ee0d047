#pragma once

#include "display/Node.h"
#include "time/Lifetime.h"

#include <functional>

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
    // Keeps toasts clear of a bar at the bottom of the screen (the footer, the dialog's
    // input bar): while `owner` lives, `barTop` gives the bar's top in screen pixels, or a
    // negative value while the bar is not shown. The bar given last that shows counts;
    // without one a toast sits at the screen's bottom.
    static void keepClearOf(Lifetime owner, std::function<double()> barTop);

    Label* infoTxt = nullptr;

private:
    CommonInfoBall(const QString& msg, int time);
    void layoutBox();
    void placeOnScreen();
    // The screen y a toast's bottom keeps above: the top of the shown bar given last.
    [[nodiscard]] static double floorY();

    struct Bar {
        Lifetime owner;
        std::function<double()> top;
    };
    static inline QList<Bar> s_bars;

    Rect* m_box = nullptr;
};
