/*
 * Checks that a callback asked for through a timer, scheduler, tween, request or signal ends with
 * the object it was asked for, and that scheduler handles and registry slots keep in step. Each
 * test gets a new AppFixture, whose stage holds the windows and whose clock is stepped by hand;
 * requests go to a scripted server and need the event loop too. Callbacks count into local ints,
 * which are compared with the expected numbers. Releasing a window with removeFromParent() deletes
 * it only later, and several tests work in that gap, where a stray call would still find the
 * object and be counted.
 */
#include "AppFixture.h"
#include "ScriptedHttpServer.h"

#include "AppShutdown.h"
#include "display/Node.h"
#include "display/Rect.h"
#include "display/WindowSlot.h"
#include "static/CommonInfoBall.h"
#include "static/GetNetData.h"
#include "static/GlobalConstant.h"
#include "time/RealScheduler.h"
#include "time/Timer.h"
#include "time/Tween.h"

#include <QQuickItem>
#include <QtTest>

#include <array>
#include <type_traits>

// A node would outlive its release; only its lifetime() may be a context.
static_assert(!std::is_constructible_v<Lifetime, const Node*>);
static_assert(!std::is_copy_constructible_v<Subscription> && std::is_nothrow_move_constructible_v<Subscription>);

namespace {

// Reply, Refusal and TimeOut send the same request; only the answer scripted on the server
// differs.
enum class Ask { Timer, DelayedCall, FrameListener, OwnTween, OtherTween, Reply, Refusal, TimeOut, Signal, Guarded };
enum class Source { Manual, Real };
enum class Handling { Keep, Drop, Reset, MoveKeepNew, MoveAssignOver, ResetMovedFrom };

// The clock steps below are multiples of this, so a call due after one delay is well past when
// they end.
constexpr qint64 DELAY_MS = 100;

// A window that asks for one kind of later callback; each call counts and
// touches the window, as a real one would.
class ProbeWin : public Node {
public:
    ProbeWin(Node* parent, int* calls) : Node(parent), m_calls(calls), m_dot(new Node(this)) {}

    // Only the request kinds use url, and only OtherTween and Signal use other.
    void ask(Ask kind, Node* other, const QString& url)
    {
        // Captures a bare this and checks nothing, so the lifetime() passed along with it is all
        // that keeps it from running after the release.
        const auto called = [this] { record(); };
        switch (kind) {
        case Ask::Timer:
            m_timer.onTick = called;
            m_timer.start();
            break;
        case Ask::DelayedCall:
            // The handle has to be stored: a dropped Subscription ends its call before it runs.
            m_later = Scheduler::instance()->callLater(DELAY_MS, lifetime(), called);
            break;
        case Ask::FrameListener:
            m_frames = Scheduler::instance()->addFrameListener(lifetime(), called);
            break;
        case Ask::OwnTween:
            Tween::to(m_dot, {{Prop::X, 10}}, DELAY_MS, Ease::Linear, lifetime(), called);
            break;
        case Ask::OtherTween:
            // The animated node stays on the stage when the window goes, so only the lifetime
            // argument ties this callback to the window.
            Tween::to(other, {{Prop::X, 10}}, DELAY_MS, Ease::Linear, lifetime(), called);
            break;
        case Ask::Reply:
        case Ask::Refusal:
        case Ask::TimeOut:
            // Success and failure share one callback, so whichever way the request ends it counts
            // once.
            GetNetData::send(
                url, FormFields(), lifetime(), [called](const QJsonObject&) { called(); }, called, Overlay::Hide);
            break;
        case Ask::Signal:
            // Qt cuts a connection when its context object is destroyed. The window itself would
            // be too late for that, as it is deleted some time after its release.
            connect(other, &Node::geometryChanged, lifetime().object(), called);
            break;
        case Ask::Guarded:
            guarded = lifetime().guard(called);
            break;
        }
    }

    // What an adapter without a context parameter would keep and call later.
    std::function<void()> guarded;

private:
    void record()
    {
        ++*m_calls;
        m_dot->setY(m_dot->y() + 1);
    }

    // Not owned: the counter belongs to the test and must outlive the window.
    int* m_calls;
    Node* m_dot;
    // The Node base is built before the members, so lifetime() can be used here. With a count of 1
    // the timer ticks once, however many delays pass.
    Timer m_timer{lifetime(), DELAY_MS, 1};
    Subscription m_later;
    Subscription m_frames;
};

} // namespace

// QFETCH and addColumn carry these enums in a QVariant, which needs the declarations, and they
// must stand outside any namespace.
Q_DECLARE_METATYPE(Ask)
Q_DECLARE_METATYPE(Source)
Q_DECLARE_METATYPE(Handling)

class TestLifetimes : public QObject {
    Q_OBJECT
private slots:
    void init() { m_app = std::make_unique<AppFixture>(); }

    // Deferred deletes run while the fixture still exists. The server is shared by all tests, so
    // it is cleared last; the tests that wait for exactly one received request count from zero.
    void cleanup()
    {
        AppFixture::flushDeletes();
        m_app.reset();
        m_server.clear();
    }

    void releasedWindowHearsNothing_data()
    {
        QTest::addColumn<Ask>("ask");
        QTest::addColumn<bool>("released");
        QTest::addColumn<int>("calls");
        const QList<std::pair<const char*, Ask>> kinds = {
            {"timer", Ask::Timer},
            {"delayed call", Ask::DelayedCall},
            {"frame listener", Ask::FrameListener},
            {"tween of its own node", Ask::OwnTween},
            {"tween of another node", Ask::OtherTween},
            {"request reply", Ask::Reply},
            {"request refused", Ask::Refusal},
            {"request timed out", Ask::TimeOut},
            {"signal", Ask::Signal},
            {"guarded callback", Ask::Guarded},
        };
        // The "shown" row proves that the callback does come, which gives the zero of the
        // "released" row its meaning.
        for (const auto& [name, kind] : kinds) {
            // Ticks in the 5 * DELAY_MS the test waits, one every FRAME_MS.
            const int once = kind == Ask::FrameListener ? int(5 * DELAY_MS / ManualScheduler::FRAME_MS) : 1;
            QTest::newRow(qPrintable(QStringLiteral("%1, shown").arg(QLatin1String(name)))) << kind << false << once;
            QTest::newRow(qPrintable(QStringLiteral("%1, released").arg(QLatin1String(name)))) << kind << true << 0;
        }
    }
    void releasedWindowHearsNothing()
    {
        QFETCH(Ask, ask);
        QFETCH(bool, released);
        QFETCH(int, calls);
        Answer answer;
        // A result of 0 is a refusal: it goes to the failure callback and puts up a toast, which
        // is checked below.
        answer.body = ask == Ask::Refusal ? R"({"result": 0, "msg": "没有权限"})" : R"({"result": 1})";
        // A delay of -1 holds the answer back until releaseHeld(), so the request can only time
        // out.
        answer.delayMs = ask == Ask::TimeOut ? -1 : 0;
        m_server.script("/probe.php", answer);

        int heard = 0;
        auto* other = new Node(m_app->stage());
        QPointer<ProbeWin> win = new ProbeWin(m_app->stage(), &heard);
        win->ask(ask, other, m_server.url("/probe.php"));
        // Empty for every kind but Guarded, hence the test before it is called below. The copy can
        // be called whatever becomes of the window.
        const std::function<void()> guarded = win->guarded;
        // Released straight after asking, before the clock is stepped, so no callback has had its
        // turn yet.
        if (released)
            win->removeFromParent();
        // Released, not yet deleted: the window object is still there to be called.
        QVERIFY(win);

        const bool request = ask == Ask::Reply || ask == Ask::Refusal || ask == Ask::TimeOut;
        if (request) {
            // The arrival shows that the request went out although its window is already released.
            QVERIFY(AppFixture::waitFor([this] { return m_server.received().size() == 1; }));
            if (ask == Ask::TimeOut) {
                // The time-out runs on the fixture's clock, so it costs no real waiting.
                m_app->clock().advance(GetNetData::TIMEOUT_MS);
                AppFixture::flushDeletes();
            }
            // The request runs to its end either way; only the callback is silent.
            QVERIFY(AppFixture::settled());
            // The toast shows that the failure was handled to its end, even with nobody left to
            // call back.
            if (ask != Ask::Reply)
                QVERIFY(GlobalConstant::myComInfoBall);
        }
        // 500 ms, five times what the timer, the delayed call and the tweens need.
        m_app->clock().advance(5 * DELAY_MS);
        if (ask == Ask::Signal)
            other->setX(42);
        if (guarded)
            guarded();
        QCOMPARE(heard, calls);
        m_server.releaseHeld();
    }

    // Two registry slots and two windows. Steps: "a=0" puts window 0 in slot a,
    // "b=none" empties slot b, "release 1" releases window 1; then each slot
    // names the window expected (-1: empty), though no window is deleted yet.
    void registrySlotFollowsItsWindow_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        // Steps are split at bare commas, so they are written without spaces: "a=0,a=1,release 0"
        // gives three steps.
        const auto row = [](const char* name, const char* steps, int a, int b) {
            QTest::newRow(name) << QString::fromLatin1(steps).split(QLatin1Char(',')) << a << b;
        };
        row("shown window", "a=0", 0, -1);
        row("released window reads empty", "a=0,release 0", -1, -1);
        // The slot has moved on to window 1, so the release of window 0 must not empty it.
        row("reassigned, the first released", "a=0,a=1,release 0", 1, -1);
        row("reassigned, the second released", "a=0,a=1,release 1", -1, -1);
        row("same window twice", "a=0,a=0", 0, -1);
        row("same window twice, released", "a=0,a=0,release 0", -1, -1);
        // Window 0 is in both slots until a takes window 1; its release then empties b and leaves
        // a alone.
        row("released while another slot holds it", "a=0,b=0,a=1,release 0", 1, -1);
        row("both slots hold it, released", "a=0,b=0,release 0", -1, -1);
        row("emptied, then its old window released", "a=0,a=none,release 0,b=1", -1, 1);
        // A window already released reads as empty from the moment it is assigned.
        row("assigned after its release", "release 0,a=0,b=1", -1, 1);
    }
    void registrySlotFollowsItsWindow()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, a);
        QFETCH(int, b);
        const std::array<QPointer<Node>, 2> windows{new Node(m_app->stage()), new Node(m_app->stage())};
        WindowSlot<Node> slotA, slotB;
        for (const QString& step : steps) {
            // The last character is the window's index: "release 1" takes window 1. "none" has to
            // be sorted out first, as digitValue() of its "e" is -1, which is no valid index. Any
            // step that does not begin with "a" or "release " goes to slot b.
            if (step.startsWith(QLatin1String("release ")))
                windows.at(step.back().digitValue())->removeFromParent();
            else
                (step.front() == QLatin1Char('a') ? slotA : slotB) =
                    step.endsWith(QLatin1String("none")) ? nullptr : windows.at(step.back().digitValue()).data();
        }
        QVERIFY2(windows[0] && windows[1], "released windows are deleted only later");
        const auto named = [&windows](int i) { return i < 0 ? nullptr : windows.at(i).data(); };
        QCOMPARE(slotA.data(), named(a));
        QCOMPARE(slotB.data(), named(b));
        QCOMPARE(bool(slotA), a >= 0);
        QCOMPARE(slotB.isNull(), b < 0);
    }

    // The toast registers itself; released, it no longer blocks the next one.
    void releasedToastLeavesTheRegistry()
    {
        CommonInfoBall::show(QStringLiteral("已保存"));
        const QPointer<CommonInfoBall> first = GlobalConstant::myComInfoBall.data();
        QVERIFY(first);
        CommonInfoBall::show(QStringLiteral("第二条"));
        // While a toast is registered, a further show() leaves it in place.
        QCOMPARE(GlobalConstant::myComInfoBall.data(), first.data());

        first->removeFromParent();
        QVERIFY(first);
        QVERIFY(!GlobalConstant::myComInfoBall);
        CommonInfoBall::show(QStringLiteral("第二条"));
        QVERIFY(GlobalConstant::myComInfoBall);
        // The first toast was still alive when the new one was made, so the two cannot share an
        // address and the comparison means something.
        QVERIFY(GlobalConstant::myComInfoBall.data() != first.data());
    }

    void handleEndsWhatItHolds_data()
    {
        QTest::addColumn<Source>("source");
        QTest::addColumn<bool>("frames");
        QTest::addColumn<Handling>("handling");
        QTest::addColumn<bool>("firstRuns");
        QTest::addColumn<bool>("secondRuns");
        // The two flags say whether the first and the second callback run. Only "overwritten by
        // another" subscribes a second one.
        const QList<std::tuple<const char*, Handling, bool, bool>> handlings = {
            {"kept", Handling::Keep, true, false},
            {"dropped", Handling::Drop, false, false},
            {"reset", Handling::Reset, false, false},
            {"moved into a kept handle", Handling::MoveKeepNew, true, false},
            {"overwritten by another", Handling::MoveAssignOver, false, true},
            {"moved, then the old handle reset", Handling::ResetMovedFrom, true, false},
        };
        // Two schedulers, two kinds of callback and six handlings make 24 rows.
        for (const auto& [source, sourceName] : {std::pair(Source::Manual, "manual"), std::pair(Source::Real, "real")})
            for (const auto& [frames, kind] : {std::pair(false, "delayed call"), std::pair(true, "frame listener")})
                for (const auto& [name, handling, first, second] : handlings)
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(sourceName, kind, name)))
                        << source << frames << handling << first << second;
    }
    void handleEndsWhatItHolds()
    {
        QFETCH(Source, source);
        QFETCH(bool, frames);
        QFETCH(Handling, handling);
        QFETCH(bool, firstRuns);
        QFETCH(bool, secondRuns);
        RealScheduler real;
        Scheduler& clock = source == Source::Real ? static_cast<Scheduler&>(real) : m_app->clock();
        // Declared before the handles, so it outlives them, and only what is done to a handle can
        // end a callback here.
        const QObject context;
        int first = 0, second = 0;
        const auto subscribe = [&](int* counter) {
            // The delayed call is due after 10 ms, well inside both the 300 ms real wait and the
            // 100 ms step below.
            return frames ? clock.addFrameListener(&context, [counter] { ++*counter; })
                          : clock.callLater(DELAY_MS / 10, &context, [counter] { ++*counter; });
        };

        // Whatever is moved in here survives the inner block; whatever is still in handle ends at
        // its closing brace.
        Subscription kept;
        {
            Subscription handle = subscribe(&first);
            QVERIFY(handle.isActive());
            switch (handling) {
            case Handling::Keep:
                kept = std::move(handle);
                break;
            case Handling::Drop:
                break;
            case Handling::Reset:
                handle.reset();
                QVERIFY(!handle.isActive());
                // Resetting an ended handle again changes nothing, and moving it on leaves kept
                // inactive.
                handle.reset();
                kept = std::move(handle);
                break;
            case Handling::MoveKeepNew: {
                Subscription moved(std::move(handle));
                // Reads a moved-from handle on purpose: a move must leave it empty, or its
                // destructor would end the callback that moved now holds.
                QVERIFY(!handle.isActive());
                QVERIFY(moved.isActive());
                kept = std::move(moved);
                break;
            }
            case Handling::MoveAssignOver:
                kept = std::move(handle);
                // The assignment ends the first callback before it has run, then takes over the
                // second.
                kept = subscribe(&second);
                break;
            case Handling::ResetMovedFrom:
                kept = std::move(handle);
                // Must not reach the callback, which belongs to kept by now.
                handle.reset();
                break;
            }
        }
        // No time has passed yet, so the handle is active exactly when something is left to run.
        QCOMPARE(kept.isActive(), firstRuns || secondRuns);
        // In rows where nothing may run, this waits the full 300 ms. Its result is ignored because
        // the counters are compared next.
        if (source == Source::Real)
            AppFixture::waitFor([&] { return first + second > 0; }, 300);
        else
            m_app->clock().advance(DELAY_MS);
        // A listener may run several times in the wait, so only zero or more is told apart here;
        // one-shot calls are counted exactly below.
        QCOMPARE(first > 0, firstRuns);
        QCOMPARE(second > 0, secondRuns);
        // A one-shot call is over once it ran; a listener goes on until dropped.
        QCOMPARE(kept.isActive(), frames && (firstRuns || secondRuns));
        if (!frames)
            QCOMPARE(first + second, int(firstRuns || secondRuns));
    }

    void handleOutlivesItsScheduler()
    {
        // Declared outside the block, so it is still held when the context and then the scheduler
        // are destroyed. Neither isActive() nor reset() may reach for the scheduler after that.
        Subscription handle;
        {
            ManualScheduler gone;
            const QObject context;
            handle = gone.callLater(DELAY_MS, &context, [] {});
            QVERIFY(handle.isActive());
        }
        QVERIFY(!handle.isActive());
        handle.reset();
    }

    void timerStopsWithItsContextAndItsDestruction()
    {
        int ticks = 0;
        auto context = std::make_unique<QObject>();
        // Without a count the timer repeats: 200 ms give two ticks.
        auto timer = std::make_unique<Timer>(context.get(), DELAY_MS);
        timer->onTick = [&] { ++ticks; };
        timer->start();
        m_app->clock().advance(2 * DELAY_MS);
        QCOMPARE(ticks, 2);
        context.reset();
        m_app->clock().advance(2 * DELAY_MS);
        QCOMPARE(ticks, 2);
        QVERIFY(!timer->isRunning());

        const QObject alive;
        // This context stays alive, so only the destruction of the timer can stop the ticks.
        timer = std::make_unique<Timer>(&alive, DELAY_MS);
        timer->onTick = [&] { ++ticks; };
        timer->start();
        timer.reset();
        m_app->clock().advance(2 * DELAY_MS);
        QCOMPARE(ticks, 2);
        // Nothing may stay queued either, which an unchanged tick count alone would not show.
        QCOMPARE(m_app->clock().pendingCallbacks(), 0);
    }

    void cancelledSchedulerRunsNothing_data()
    {
        QTest::addColumn<Source>("source");
        QTest::newRow("manual") << Source::Manual;
        QTest::newRow("real") << Source::Real;
    }

    void cancelledSchedulerRunsNothing()
    {
        QFETCH(Source, source);
        RealScheduler real;
        Scheduler& scheduler = source == Source::Real ? static_cast<Scheduler&>(real) : m_app->clock();
        int calls = 0;
        const QObject context;
        // Both handles and their context live to the end of the test, so only cancelAll() can end
        // the callbacks.
        const Subscription later = scheduler.callLater(DELAY_MS, &context, [&] { ++calls; });
        const Subscription frames = scheduler.addFrameListener(&context, [&] { ++calls; });
        scheduler.cancelAll();
        QVERIFY(!later.isActive());
        QVERIFY(!frames.isActive());
        // Each row makes both waits: the step drives the manual clock, the real wait the
        // RealScheduler, and both go past the 100 ms delay.
        m_app->clock().advance(3 * DELAY_MS);
        QTest::qWait(int(2 * DELAY_MS));
        QCOMPARE(calls, 0);
    }

    void shutdownEndsWhatOutlivesTheWindows()
    {
        Answer held;
        held.body = R"({"result":1})";
        held.delayMs = -1;
        m_server.script("/held", held);
        // Outlives the shutdown, so it is the shutdown and not a lost context that has to end the
        // request, the tween and the call.
        const QObject asker;
        int answers = 0, completions = 0, delayed = 0;
        GetNetData::send(
            m_server.url("/held"), {}, &asker, [&](const QJsonObject&) { ++answers; }, [&] { ++answers; });
        QVERIFY(AppFixture::waitFor([&] { return m_server.received().size() == 1; }));
        // Tied to no node, so removing the windows does not end it.
        const QPointer<Tween> tween = Tween::wait(nullptr, 10 * DELAY_MS, &asker, [&] { ++completions; });
        const Subscription later = Scheduler::instance()->callLater(DELAY_MS, &asker, [&] { ++delayed; });
        QCOMPARE(GetNetData::liveCount(), 1);

        // As the app's exit does it: the windows go first.
        m_app->stage()->removeChildren();
        AppShutdown::run();
        // Checked with no turn of the event loop in between: the tween must be gone when run()
        // returns.
        QVERIFY(tween.isNull());
        QCOMPARE(GetNetData::liveCount(), 0);
        QVERIFY(!later.isActive());

        // The answer and the time-out come too late for anyone to hear them.
        m_server.releaseHeld();
        AppFixture::waitFor([&] { return m_server.answered() == 1; });
        // Goes past the request's time-out, and with it past the 1000 ms tween and the 100 ms
        // call.
        m_app->clock().advance(GetNetData::TIMEOUT_MS + 1000);
        QCoreApplication::processEvents();
        QCOMPARE(answers + completions + delayed, 0);
        // A time-out that still ran would have put up a toast.
        QVERIFY(!GlobalConstant::myComInfoBall);

        // The next item makes a new engine.
        auto* box = new Rect(10, 10, Qt::red, m_app->stage());
        QVERIFY(box->item());
        QCOMPARE(box->item()->property("color").value<QColor>(), QColor(Qt::red));
    }

private:
    using Answer = ScriptedHttpServer::Answer;

    // Declared before the fixture, so it is destroyed after it.
    ScriptedHttpServer m_server;
    std::unique_ptr<AppFixture> m_app;
};

QTEST_MAIN(TestLifetimes)
#include "tst_lifetimes.moc"
