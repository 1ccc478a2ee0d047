#include "FaultCheck.h"

#include "AppFixture.h"
#include "ScriptedHttpServer.h"

#include "display/Label.h"
#include "loading/LoadingInfoMC.h"
#include "static/CommonInfoBall.h"
#include "static/GetNetData.h"
#include "static/GlobalConstant.h"
#include "time/ManualScheduler.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTest>
#include <QUrl>

namespace {

// Bad answers must be dealt with at once; this only tells a freeze from a slow machine.
#ifdef TSR_SANITIZED_BUILD
constexpr qint64 FreezeMs = 40000; // instrumented code runs several times slower; the plain build checks 10 s
#else
constexpr qint64 FreezeMs = 10000;
#endif
constexpr qint64 SettleMs = 1000;

// An address on this machine where nothing listens.
QString closedPort(const QString& address)
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    QUrl url(address);
    url.setPort(probe.serverPort());
    probe.close();
    return url.toString();
}

} // namespace

void FaultCheck::run(FaultTable::Fault fault, const FaultScreen& screen)
{
    using Fault = FaultTable::Fault;
    const QString typedBefore = screen.typed ? screen.typed() : QString();
    m_server.script(screen.script, FaultTable::answer(fault, screen.goodReply));
    const QString address = screen.address ? *screen.address : QString();
    if (fault == Fault::ConnectionRefused) {
        QVERIFY2(screen.address, "a refused connection needs the script's address");
        *screen.address = closedPort(address);
    }

    QElapsedTimer clock;
    clock.start();
    screen.send();
    waitForTheOutcome(fault, screen);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(clock.elapsed() < FreezeMs, "the bad answer was dealt with without a freeze");

    QCOMPARE(toastText(), FaultTable::expectedToast(fault, screen.toastFor.value(fault, screen.ownToast)));
    play(SettleMs);
    // Where the form is back, it holds what the person typed.
    if (screen.typed && screen.ready())
        QCOMPARE(screen.typed(), typedBefore);
    QVERIFY2(!overlayShown(), "no overlay is left over the screen");
    QVERIFY2(screen.ready() || screen.recovered(), "the screen is usable after the fault");

    // The server is good again: the screen works as it should.
    if (screen.address)
        *screen.address = address;
    ScriptedHttpServer::Answer good;
    good.body = screen.goodReply;
    m_server.script(screen.script, good);
    play(CommonInfoBall::DEFAULT_SECONDS * 1000); // the fault's toast goes
    const int arrivalsBefore = m_server.arrivals(screen.script);
    const bool retried = !screen.recovered();
    if (retried)
        (screen.retry ? screen.retry : screen.send)();
    // Manual time stands still while the answers travel, so no time-out can
    // overtake them on a slow machine; then the slides run.
    for (int round = 0; round < 3 && !screen.recovered(); ++round) {
        QVERIFY2(AppFixture::settled(FreezeMs), "every request has its answer");
        play(SettleMs);
    }
    if (screen.noWayBack.contains(fault))
        QEXPECT_FAIL("", qPrintable(screen.noWayBack.value(fault)), Abort);
    QVERIFY2(screen.recovered(), "the screen works again once the server answers well");
    if (retried)
        QVERIFY2(m_server.arrivals(screen.script) > arrivalsBefore, "the way back asked the server again");
    QVERIFY(AppFixture::settled(FreezeMs));
    QVERIFY(!overlayShown());
}

void FaultCheck::waitForTheOutcome(FaultTable::Fault fault, const FaultScreen& screen)
{
    using Fault = FaultTable::Fault;
    if (!FaultTable::timesOut(fault)) {
        QVERIFY2(AppFixture::settled(FreezeMs), "every request has its answer");
        return;
    }
    if (fault != Fault::ConnectionRefused)
        QVERIFY2(AppFixture::waitFor([&] { return m_server.arrivals(screen.script) > 0; }), "the request arrived");
    // A refused request is seen by nobody: wait until the exchange is quiet, the
    // requests before it answered and the refused one waiting for its time-out.
    QVERIFY2(waitUntilQuiet(), "the other requests have their answers");
    QCOMPARE(toastText(), QString());
    m_app.clock().advance(GetNetData::TIMEOUT_MS);
    if (fault == Fault::LateReply) {
        m_server.releaseHeld(screen.script);
        QTest::qWait(100); // the late answer arrives and is ignored
    }
}

bool FaultCheck::waitUntilQuiet()
{
    const auto state = [this] {
        return QList<qsizetype>{m_server.received().size(), m_server.answered(), GetNetData::liveCount()};
    };
    QElapsedTimer clock;
    clock.start();
    QList<qsizetype> last = state();
    int quietTurns = 0;
    while (quietTurns < 5 || GetNetData::liveCount() == 0) {
        if (clock.elapsed() > FreezeMs)
            return false;
        QTest::qWait(100);
        const QList<qsizetype> now = state();
        quietTurns = now == last ? quietTurns + 1 : 0;
        last = now;
    }
    return true;
}

void FaultCheck::play(qint64 ms)
{
    m_app.clock().advance(ms);
    AppFixture::flushDeletes();
}

QString FaultCheck::toastText()
{
    return GlobalConstant::myComInfoBall ? GlobalConstant::myComInfoBall->infoTxt->text() : QString();
}

bool FaultCheck::overlayShown()
{
    for (const Node* child : GlobalConstant::myStage->children())
        if (qobject_cast<const LoadingInfoMC*>(child) && !child->isReleased())
            return true;
    return false;
}
