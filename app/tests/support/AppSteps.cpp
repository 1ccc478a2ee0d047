/*
 * Shared steps for app tests, working on the fixture's manual clock and the app's global
 * factories.
 */
#include "AppSteps.h"

#include "AppFixture.h"
#include "main/MainForm.h"
#include "win/ContentWin.h"
#include "win/topmostWin/TopmostMc.h"

MainForm* buildMainFrame()
{
    auto* form = new MainForm();
    form->initMainForm();
    form->setX(0);
    new TopmostMc();
    return form;
}

void clearPageFactories()
{
    MainForm::footerFactory = {};
    for (int id = 0; id < ContentWin::PAGE_COUNT; ++id)
        ContentWin::registerPage(id, {});
}

void endWaitingRequests(AppFixture& app)
{
    AppFixture::settled(3000);
    if (GetNetData::liveCount() != 0)
        app.clock().advance(GetNetData::TIMEOUT_MS);
}

void stroke(AppFixture& app, QPointF from, QPointF travel, int ms)
{
    const auto frame = qint64(ManualScheduler::FRAME_MS);
    app.press(from);
    app.clock().advance(frame);
    app.move(from + travel);
    // The first frame is taken off, so press to release lasts ms in all; ms must be at least one
    // frame long.
    app.clock().advance(ms - frame);
    app.release(from + travel);
}
