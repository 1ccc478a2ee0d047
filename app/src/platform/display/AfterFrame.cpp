/*
 * Puts a callback off until the stage window next swaps a frame, or runs it at once when there is
 * no window. Each callback run by a swap also sets a flag for the whole process, after which first
 * no longer waits.
 */
#include "AfterFrame.h"
#include "Stage.h"

#include <QQuickWindow>

namespace {

bool g_firstShown = false;

QQuickWindow* stageWindow()
{
    Stage* stage = Stage::instance();
    return stage ? stage->window() : nullptr;
}

// frameSwapped comes from the render thread: the call comes queued, on this thread.
void onNextSwap(QQuickWindow* window, Lifetime context, std::function<void()> fn)
{
    if (!context.isAlive())
        return;
    // With the context's object as receiver, the connection goes when that object does.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, context.object(),
        [fn = std::move(fn)] {
            g_firstShown = true;
            fn();
        },
        Qt::SingleShotConnection);
}

} // namespace

void AfterFrame::first(Lifetime context, std::function<void()> fn)
{
    QQuickWindow* window = stageWindow();
    if (window && !g_firstShown)
        onNextSwap(window, std::move(context), std::move(fn));
    else if (context.isAlive())
        fn();
}

void AfterFrame::next(Lifetime context, std::function<void()> fn)
{
    QQuickWindow* window = stageWindow();
    if (!window) {
        if (context.isAlive())
            fn();
        return;
    }
    onNextSwap(window, std::move(context), std::move(fn));
    // An idle window draws nothing, so without this the swap might never come.
    window->update();
}
