#include "AppFixture.h"
#include "display/Stage.h"
#include "time/RealScheduler.h"

#include <QQuickWindow>
#include <QtTest>

#include <memory>

namespace {

constexpr int TICKS = 30;
// Long enough for several frames of any display, and for the stand-in timer.
constexpr int QUIET_MS = 200;

} // namespace

// The real scheduler on a shown window: frame ticks are its frames.
class TestFrameTicks : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(360, 640);
        m_scheduler = std::make_unique<RealScheduler>();
        m_scheduler->followFramesOf(m_window.get());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // The frames of the window's showing are over before counting starts.
        QTest::qWait(QUIET_MS);
        connect(m_window.get(), &QQuickWindow::frameSwapped, this, [this] { ++m_frames; });
        m_frames = 0;
    }

    void cleanup()
    {
        m_scheduler.reset();
        m_window.reset();
    }

    void ticksAreTheFramesDrawnAndStopWithTheListeners()
    {
        int ticks = 0;
        Subscription listening;
        listening = m_scheduler->addFrameListener(this, [&] {
            if (++ticks == TICKS)
                listening.reset();
        });
        QVERIFY(AppFixture::waitFor([&] { return ticks == TICKS && m_frames >= TICKS; }));
        // No one listens: the app is idle and asks for no frame.
        QTest::qWait(QUIET_MS);
        QCOMPARE(ticks, TICKS);
        QCOMPARE(m_frames, TICKS);
    }

    void idleAppDrawsNoFrames()
    {
        {
            // A listener gone before its first frame leaves nothing to draw for.
            const Subscription brief = m_scheduler->addFrameListener(this, [] {});
        }
        QTest::qWait(QUIET_MS);
        // The frame already asked for may come; none follows it.
        QVERIFY(m_frames <= 1);
        const int drawn = m_frames;
        QTest::qWait(QUIET_MS);
        QCOMPARE(m_frames, drawn);
    }

    void hiddenWindowLeavesTheTicksToTheTimer()
    {
        m_window->hide();
        int ticks = 0;
        const Subscription listening = m_scheduler->addFrameListener(this, [&] { ++ticks; });
        QVERIFY(AppFixture::waitFor([&] { return ticks >= 3; }, 1000));
        QCOMPARE(m_frames, 0);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // Shown again, the frames take over: from the next frame on, one tick each.
        QVERIFY(AppFixture::waitFor([&] { return m_frames >= 1; }));
        const int ticksBefore = ticks, framesBefore = m_frames;
        QVERIFY(AppFixture::waitFor([&] { return m_frames >= framesBefore + TICKS; }));
        QCOMPARE(ticks - ticksBefore, m_frames - framesBefore);
    }

    // The stage's before-frame listeners run after the tick of their frame (what
    // the tick moved is where they look), once a frame; dropping the handle ends them.
    void beforeFrameListenersComeAfterTheTickOfTheirFrame()
    {
        const auto installed = Scheduler::slot.install(m_scheduler.get());
        Stage stage(m_window.get());
        int ticks = 0, calls = 0, mismatches = 0;
        const Subscription listening = m_scheduler->addFrameListener(this, [&] { ++ticks; });
        Subscription beforeFrame = stage.addBeforeFrameListener(this, [&] {
            ++calls;
            mismatches += int(ticks != calls);
        });
        QVERIFY(beforeFrame.isActive());
        QVERIFY(AppFixture::waitFor([&] { return calls >= TICKS; }));
        QCOMPARE(mismatches, 0);
        beforeFrame.reset();
        QVERIFY(!beforeFrame.isActive());
        const int callsBefore = calls, ticksBefore = ticks;
        QVERIFY(AppFixture::waitFor([&] { return ticks >= ticksBefore + 3; }));
        QCOMPARE(calls, callsBefore);
    }

private:
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<RealScheduler> m_scheduler;
    int m_frames = 0;
};

QTEST_MAIN(TestFrameTicks)
#include "tst_frame_ticks.moc"
