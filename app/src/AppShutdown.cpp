#include "AppShutdown.h"

#include "display/QuickPrimitives.h"
#include "static/GetNetData.h"
#include "static/GlobalConstant.h"
#include "static/net/LiveChannel.h"
#include "time/Scheduler.h"
#include "time/Tween.h"
#include "web/WebView.h"

#include <QCoreApplication>
#include <QEvent>

void AppShutdown::run()
{
    // First, so that nothing scheduled starts a tween or a request while the rest goes.
    LiveChannel::endRun();
    Scheduler::instance()->cancelAll();
    Tween::killAll();
    GetNetData::abortAll();
    // Released nodes, ended tweens and requests delete themselves on the event
    // loop, which has stopped (or, in a test, is not running).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The statistics view lives with the stage, which outlasts this; its page is an engine item.
    delete GlobalConstant::myStatWebView.data();
    // Every item made from the engine is gone by now.
    QuickPrimitives::releaseEngine();
}
