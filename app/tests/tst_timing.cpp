// Timers and tween curves on the manual scheduler: counted runs and their end,
// interval changes, reset, and each easing curve at exact points of its time.
#include "display/Node.h"
#include "time/ManualScheduler.h"
#include "time/Timer.h"
#include "time/Tween.h"

#include <QtTest>

#include <cmath>
#include <memory>

Q_DECLARE_METATYPE(Ease)

namespace {

constexpr qint64 INTERVAL_MS = 100;

// What a timer did, as times on the clock: "tick 100", "complete 300".
class TimerLog {
public:
    TimerLog(Timer& timer, const ManualScheduler& clock)
    {
        timer.onTick = [this, &clock] { events << QStringLiteral("tick %1").arg(clock.now()); };
        timer.onComplete = [this, &clock] { events << QStringLiteral("complete %1").arg(clock.now()); };
    }
    QStringList events;
};

} // namespace

class TestTiming : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_clock = std::make_unique<ManualScheduler>();
        m_clockInstalled = Scheduler::slot.install(m_clock.get());
    }

    void cleanup()
    {
        m_clockInstalled = {};
        m_clock.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void timerRunsItsCountThenCompletes_data()
    {
        QTest::addColumn<int>("repeatCount");
        QTest::addColumn<QStringList>("events");

        QTest::newRow("one-shot") << 1 << QStringList{"tick 100", "complete 100"};
        QTest::newRow("three times") << 3 << QStringList{"tick 100", "tick 200", "tick 300", "complete 300"};
        QTest::newRow("forever") << 0
                                 << QStringList{"tick 100", "tick 200", "tick 300", "tick 400", "tick 500", "tick 600"};
    }

    void timerRunsItsCountThenCompletes()
    {
        QFETCH(int, repeatCount);
        QFETCH(QStringList, events);

        Timer timer(&m_owner, INTERVAL_MS, repeatCount);
        TimerLog log(timer, *m_clock);
        timer.start();
        QVERIFY(timer.isRunning());
        m_clock->advance(INTERVAL_MS * 6);
        QCOMPARE(log.events, events);
        QCOMPARE(timer.currentCount(), int(events.filter(QRegularExpression("^tick")).size()));
        QCOMPARE(timer.isRunning(), repeatCount == 0);

        // A finished counted run stays finished until reset.
        timer.start();
        m_clock->advance(INTERVAL_MS * 2);
        if (repeatCount > 0)
            QCOMPARE(log.events, events);
    }

    void intervalChangesFromTheNextStartOrTick_data()
    {
        QTest::addColumn<bool>("whileRunning");
        QTest::addColumn<QStringList>("events");

        // Changed 50 ms into the first wait: that tick keeps the old interval.
        QTest::newRow("while running") << true << QStringList{"tick 100", "tick 130", "tick 160", "tick 190"};
        QTest::newRow("before the start") << false << QStringList{"tick 80", "tick 110", "tick 140", "tick 170"};
    }

    void intervalChangesFromTheNextStartOrTick()
    {
        QFETCH(bool, whileRunning);
        QFETCH(QStringList, events);

        Timer timer(&m_owner, INTERVAL_MS);
        TimerLog log(timer, *m_clock);
        if (whileRunning)
            timer.start();
        m_clock->advance(50);
        timer.setInterval(30);
        QCOMPARE(timer.interval(), qint64(30));
        timer.start();
        m_clock->advance(140);
        QCOMPARE(log.events, events);
    }

    void stopKeepsTheCountAndResetStartsItAgain_data()
    {
        QTest::addColumn<bool>("reset");
        QTest::addColumn<QStringList>("afterRestart");

        QTest::newRow("stop") << false << QStringList{"tick 600", "complete 600"};
        QTest::newRow("reset") << true << QStringList{"tick 600", "tick 700", "tick 800", "complete 800"};
    }

    void stopKeepsTheCountAndResetStartsItAgain()
    {
        QFETCH(bool, reset);
        QFETCH(QStringList, afterRestart);

        Timer timer(&m_owner, INTERVAL_MS, 3);
        TimerLog log(timer, *m_clock);
        timer.start();
        m_clock->advance(250);
        QCOMPARE(timer.currentCount(), 2);
        if (reset)
            timer.reset();
        else
            timer.stop();
        QVERIFY(!timer.isRunning());
        QCOMPARE(timer.currentCount(), reset ? 0 : 2);
        // Stopped or reset, nothing ticks any more.
        m_clock->advance(250);
        QCOMPARE(log.events, (QStringList{"tick 100", "tick 200"}));

        log.events.clear();
        timer.start();
        m_clock->advance(1000);
        QCOMPARE(log.events, afterRestart);
        QCOMPARE(timer.currentCount(), 3);

        // A reset after the end allows a whole new run.
        timer.reset();
        log.events.clear();
        timer.start();
        m_clock->advance(1000);
        QCOMPARE(log.events.size(), 4);
        QCOMPARE(log.events.constLast(), QStringLiteral("complete 1800"));
    }

    // A tween from 0 to 1 shows the curve itself: its value is the eased progress.
    void easingCurvesAtExactPoints_data()
    {
        QTest::addColumn<Ease>("ease");
        QTest::addColumn<QList<double>>("quarters"); // at 1/4, 1/2 and 3/4 of the time

        const double r3 = std::sqrt(3.0), r7 = std::sqrt(7.0), r15 = std::sqrt(15.0);
        QTest::newRow("linear") << Ease::Linear << QList<double>{0.25, 0.5, 0.75};
        QTest::newRow("cubic in") << Ease::CubicIn << QList<double>{1.0 / 64, 1.0 / 8, 27.0 / 64};
        // 1 - sqrt(1 - t²)
        QTest::newRow("circular in") << Ease::CircIn << QList<double>{1 - r15 / 4, 1 - r3 / 2, 1 - r7 / 4};
        // sqrt(1 - (t - 1)²)
        QTest::newRow("circular out") << Ease::CircOut << QList<double>{r7 / 4, r3 / 2, r15 / 4};
        // circular in over the first half, circular out over the second
        QTest::newRow("circular in-out") << Ease::CircInOut << QList<double>{(1 - r3 / 2) / 2, 0.5, 0.5 + r3 / 4};
        QTest::newRow("strong in (quintic)") << Ease::StrongIn << QList<double>{1.0 / 1024, 1.0 / 32, 243.0 / 1024};
    }

    void easingCurvesAtExactPoints()
    {
        QFETCH(Ease, ease);
        QFETCH(QList<double>, quarters);

        constexpr qint64 QUARTER_MS = ManualScheduler::FRAME_MS; // one frame tick per quarter
        QCOMPARE(m_clock->now() % ManualScheduler::FRAME_MS, 0);
        Node node;
        bool completed = false;
        Tween::to(&node, {{Prop::X, 1.0}}, 4 * QUARTER_MS, ease, &m_owner, [&] { completed = true; });
        QCOMPARE(node.x(), 0.0);
        for (int q = 0; q < 3; ++q) {
            m_clock->advance(QUARTER_MS);
            QVERIFY2(std::abs(node.x() - quarters[q]) < 1e-9,
                     qPrintable(QStringLiteral("at %1/4: %2, not %3").arg(q + 1).arg(node.x()).arg(quarters[q])));
        }
        QVERIFY(!completed);
        m_clock->advance(QUARTER_MS);
        QCOMPARE(node.x(), 1.0);
        QVERIFY(completed);
    }

private:
    std::unique_ptr<ManualScheduler> m_clock;
    ServiceSlot<Scheduler>::Installed m_clockInstalled;
    QObject m_owner; // the context of every timer and tween here
};

QTEST_MAIN(TestTiming)
#include "tst_timing.moc"
