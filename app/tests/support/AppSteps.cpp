/*
 * Steps that drive the app under test with presses, moves, keys and jumps of the fixture's manual
 * clock. Slides, holds and bounces run on that clock, so a step that starts one also advances it
 * far enough to get past. Windows are found through GlobalConstant's layer pointers, and nothing
 * is kept between calls.
 */
#include "AppSteps.h"

#include "AppFixture.h"
#include "display/TouchArea.h"
#include "main/MainForm.h"
#include "static/EasingAction.h"
#include "static/GlobalConstant.h"
#include "static/input/Draft.h"
#include "win/ConfirmWin.h"
#include "win/ContentWin.h"
#include "win/header/NewPageWin.h"
#include "win/secondWin/SecondLayerWin.h"
#include "win/thirdWin/ThirdLayerWin.h"
#include "win/topmostWin/TopmostMc.h"

#include <QTest>

MainForm* buildMainFrame()
{
    auto* form = new MainForm();
    form->initMainForm();
    form->setX(0);
    new TopmostMc();
    return form;
}

QStringList windowsInLayers()
{
    const QList<const Node*> layers{GlobalConstant::mySecondWin.data(), GlobalConstant::myThirdWin.data()};
    QStringList open;
    for (const Node* layer : layers)
        for (const Node* child : layer ? layer->children() : QList<Node*>())
            open << QString::fromLatin1(child->metaObject()->className());
    return open;
}

void signInAt(const QString& baseUrl, const QString& doctorId)
{
    GlobalConstant::configure(baseUrl, baseUrl, baseUrl);
    GlobalConstant::myDoctorID = doctorId;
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
    // The jump by a whole timeout happens only if something is still live, so tests whose requests
    // were all answered are spared it.
    if (GetNetData::liveCount() != 0)
        app.clock().advance(GetNetData::TIMEOUT_MS);
}

Node* openFromNewPageMenu(AppFixture& app, TouchArea* NewPageWin::*entry)
{
    // The extra frame carries the clock past the end of the 200 ms slide, not just up to it.
    constexpr qint64 slid = 200 + ManualScheduler::FRAME_MS;
    NewPageWin::open();
    app.clock().advance(slid);
    auto* menu = qobject_cast<NewPageWin*>(GlobalConstant::myNewPageWin.data());
    // The cast gives null for an unset pointer as well as for another class, and `menu->*entry`
    // must not be reached with either.
    if (!menu)
        return nullptr;
    app.click(menu->*entry);
    app.clock().advance(slid);
    return menu->openWindow();
}

bool discardOnLeaving(AppFixture& app)
{
    // The message is compared because the same confirm window can ask other things; those stay
    // unanswered and give false.
    ConfirmWin* question = GlobalConstant::myConfirmWin;
    if (!question || question->message() != Draft::LEAVE_QUESTION)
        return false;
    app.click(question->mConfirmOK());
    return true;
}

void typeKeys(AppFixture& app, const QString& text)
{
    // Qt's key codes for letters are their upper-case code points: 'a' is sent as Key_A with the
    // text "a". No Shift is sent for capitals, so only the text tells "A" from "a".
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, &app.window(), Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

void stroke(AppFixture& app, QPointF from, QPointF travel, int ms)
{
    const auto frame = qint64(ManualScheduler::FRAME_MS);
    app.press(from);
    app.clock().advance(frame);
    app.move(from + travel);
    // The first frame is already spent, so this brings press to release to exactly `ms`, which
    // must be at least one frame.
    app.clock().advance(ms - frame);
    app.release(from + travel);
}

void pullDown(AppFixture& app, QPointF from)
{
    const auto frame = qint64(ManualScheduler::FRAME_MS);
    constexpr double Distance = 400;
    app.press(from);
    app.clock().advance(frame);
    // Ten moves, 40 to 400, the last one landing on the release point.
    for (double dy = 40; dy <= Distance; dy += 40) {
        app.move(from + QPointF(0, dy));
        app.clock().advance(frame);
    }
    app.clock().advance(EasingAction::MOVE_TIMER_ROLL_MAX);
    app.release(from + QPointF(0, Distance));
    app.clock().advance(EasingAction::BOUNCE_MS + frame);
}
