// The tab lists load again: the retry prompt after a failed first load, the
// pull past the top, the page shown again after a minute, the live events; a
// reload keeps the rows until its reply and its place when the list starts as
// before.
#include "AppFixture.h"
#include "AppSteps.h"
#include "FaultCheck.h"
#include "NodeProbes.h"
#include "ScriptedHttpServer.h"
#include "TabLists.h"

#include "display/Label.h"
#include "display/Rect.h"
#include "display/TouchArea.h"
#include "loading/LoadingInfoMC.h"
#include "static/GetNetData.h"
#include "static/GlobalConstant.h"
#include "static/net/LiveEvents.h"
#include "static/widgets/ListContent.h"
#include "static/widgets/ListLoader.h"
#include "static/widgets/RetryPrompt.h"
#include "time/ManualScheduler.h"
#include "win/ContentWin.h"
#include "win/content/ColumnWin.h"
#include "win/content/Pages.h"
#include "win/content/ReplyWin.h"
#include "win/content/VideoWin.h"

#include <QtTest>

#include <memory>

namespace {

using Fault = FaultTable::Fault;
using namespace TabLists;
constexpr qint64 FRAME = ManualScheduler::FRAME_MS;

} // namespace

class TestListRecovery : public QObject {
    Q_OBJECT
public:
    enum class WayBack { RetryTap, Pull, PageShownAgain };
    Q_ENUM(WayBack)

private slots:
    void init()
    {
        m_f = std::make_unique<AppFixture>(); // a 720 × 1280 phone
        m_server = std::make_unique<ScriptedHttpServer>();
        signInAt(m_server->baseUrl(), QStringLiteral("7"));
        Pages::registerAll();
        // The home and personal pages stand in as plain pages: their polls are not these tests' business.
        ContentWin::registerPage(ContentWin::HOME_PAGE, {});
        ContentWin::registerPage(ContentWin::PERSONAL_PAGE, {});
        for (const ListCase& list : lists())
            m_server->json(list.script, list.reply({1, 2}));
        buildMainFrame();
    }

    void cleanup()
    {
        m_server->releaseHeld();
        endWaitingRequests(*m_f);
        clearPageFactories();
        m_f.reset();
        m_server.reset();
    }

    void firstLoadFaults_data() { FaultTable::addRows("list", lists().keys()); }
    // Every list through every fault of its first load: the retry prompt (or, where the
    // reply was a success, what the list makes of it), and after the server heals a tap
    // on the prompt, or a pull where none shows, asks again and fills the list.
    void firstLoadFaults()
    {
        QFETCH(QString, list);
        QFETCH(Fault, fault);
        FaultScreen screen = screenOf(list);
        // A failure leaves the retry prompt; a reply that passes as a success may leave the empty text.
        screen.ready = [list, fault] {
            const ListView view = viewOf(list);
            return view.loader && (view.loader->retryPrompt() || FaultTable::reachesSuccess(fault));
        };
        screen.retry = [this, list] {
            if (RetryPrompt* prompt = viewOf(list).loader->retryPrompt())
                m_f->click(prompt->area);
            else
                pull(list);
        };
        FaultCheck(*m_f, *m_server).run(fault, screen);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!viewOf(list).loader->retryPrompt());
    }

    void waysBack_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<WayBack>("way");
        for (const QString& list : lists().keys())
            for (WayBack way : {WayBack::RetryTap, WayBack::Pull, WayBack::PageShownAgain})
                QTest::addRow("%s, %s", qPrintable(list), QMetaEnum::fromType<WayBack>().valueToKey(int(way)))
                    << list << way;
    }
    // After a failed first load each way back asks again and fills the list; the prompt
    // sits in the middle of the list's area until then.
    void waysBack()
    {
        QFETCH(QString, list);
        QFETCH(WayBack, way);
        FaultScreen screen = screenOf(list);
        screen.ready = [list] {
            const ListView view = viewOf(list);
            RetryPrompt* prompt = view.loader ? view.loader->retryPrompt() : nullptr;
            if (!prompt)
                return false;
            const QPointF text = prompt->txtPrompt->mapToScreen(prompt->txtPrompt->localBounds().center());
            const QPointF area = view.mask->mapToScreen(view.mask->localBounds().center());
            return (text - area).manhattanLength() < 2 && prompt->txtPrompt->text() == RetryPrompt::TEXT;
        };
        screen.retry = [this, list, way] { takeWayBack(list, way); };
        FaultCheck(*m_f, *m_server).run(Fault::ServerError, screen);
    }

    void reloadKeepsRows_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("fails");
        for (const QString& list : lists().keys()) {
            QTest::addRow("%s, reply", qPrintable(list)) << list << false;
            QTest::addRow("%s, failure", qPrintable(list)) << list << true;
        }
    }
    // A pull on a filled list keeps its rows until the reply replaces them; a failed
    // reload keeps them and says so.
    void reloadKeepsRows()
    {
        QFETCH(QString, list);
        QFETCH(bool, fails);
        showFilled(list);
        const QStringList before = viewOf(list).rows;
        QCOMPARE(before, names({1, 2}));
        const ListCase& shown = lists()[list];
        ScriptedHttpServer::Answer answer = FaultTable::answer(Fault::ServerError, shown.reply({3, 1, 2}));
        if (!fails)
            answer = {.body = shown.reply({3, 1, 2}), .delayMs = -1};
        m_server->script(shown.script, answer);
        const int asked = arrivals(shown.script);

        pull(list);
        QCOMPARE(windowsInLayers(), QStringList()); // a pull opens no row
        QVERIFY(AppFixture::waitFor([&] { return arrivals(shown.script) > asked; }));
        QCOMPARE(viewOf(list).rows, before);
        m_server->releaseHeld();
        QVERIFY(AppFixture::settled());
        m_f->clock().advance(FRAME);
        if (fails) {
            QCOMPARE(viewOf(list).rows, before);
            // The list's own text comes before the request client's.
            QCOMPARE(FaultCheck::toastText(), ListLoader::RELOAD_FAILED_TEXT);
        } else {
            QCOMPARE(viewOf(list).rows, names({3, 1, 2}));
            QCOMPARE(FaultCheck::toastText(), QString());
        }
        QVERIFY(!viewOf(list).loader->retryPrompt());
    }

    void scrollPlace_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QList<int>>("after");
        QTest::addColumn<QString>("place");
        for (const QString& list : {"untreated bookings", "patients", "blogs"}) {
            QTest::addRow("%s, the same rows", list) << QString(list) << ids(1, 30) << "kept";
            QTest::addRow("%s, the same first rows, more after", list) << QString(list) << ids(1, 40) << "kept";
            QTest::addRow("%s, the same first rows, fewer after", list) << QString(list) << ids(1, 8) << "clamped";
            QTest::addRow("%s, a new first row", list) << QString(list) << ids(0, 30) << "top";
            QTest::addRow("%s, the first row gone", list) << QString(list) << ids(2, 30) << "top";
        }
    }
    // A reload keeps the place in the list when the list starts with the rows it
    // started with (back into range when it became shorter), else shows its top.
    void scrollPlace()
    {
        QFETCH(QString, list);
        QFETCH(QList<int>, after);
        QFETCH(QString, place);
        const ListCase& shown = lists()[list];
        m_server->json(shown.script, shown.reply(ids(1, 30)));
        showFilled(list);
        ListView view = viewOf(list);
        const double top = view.content->y();
        const double scrolled = top - 300;
        QVERIFY(view.content->height() - view.mask->rectHeight() > 300);
        view.content->setY(scrolled);

        m_server->json(shown.script, shown.reply(after));
        view.loader->load();
        QVERIFY(AppFixture::settled());
        view = viewOf(list);
        QCOMPARE(view.rows, names(after));
        const double end = top - std::max(0.0, view.content->height() - view.mask->rectHeight());
        if (place == "kept")
            QCOMPARE(view.content->y(), scrolled);
        else if (place == "clamped") {
            QVERIFY(end > scrolled);
            QCOMPARE(view.content->y(), end);
        } else
            QCOMPARE(view.content->y(), top);
    }

    void pageShownAgain_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<qint64>("awayMs");
        QTest::addColumn<int>("requests");
        const QList<std::pair<const char*, int>> pages{{"bookings", ContentWin::VIDEO_PAGE},
                                                       {"consultations", ContentWin::REPLY_PAGE},
                                                       {"column", ContentWin::COLUMN_PAGE}};
        for (const auto& [name, page] : pages) {
            const int lists = page == ContentWin::COLUMN_PAGE ? 3 : 2;
            QTest::addRow("%s, 59 s away", name) << page << qint64(59000) << 0;
            QTest::addRow("%s, 60 s away", name) << page << qint64(60000) << lists;
            QTest::addRow("%s, 59 s away twice", name) << page << qint64(-59000) << 0;
        }
    }
    // A tab page shown again after a minute or more away reloads each of its lists once,
    // keeping the rows until the replies; shorter visits send nothing (time away counts
    // from the last time the page was left).
    void pageShownAgain()
    {
        QFETCH(int, page);
        QFETCH(qint64, awayMs);
        QFETCH(int, requests);
        ContentWin* content = GlobalConstant::myContentWin;
        content->initContentWin(page);
        QVERIFY(AppFixture::settled());
        m_f->clock().advance(1000);
        const qsizetype before = m_server->received().size();
        const int visits = awayMs < 0 ? 2 : 1;
        for (int visit = 0; visit < visits; ++visit) {
            content->initContentWin(ContentWin::HOME_PAGE);
            m_f->clock().advance(std::abs(awayMs));
            content->initContentWin(page);
        }
        // Never blank before the replies.
        for (const QString& name : lists().keys())
            if (lists()[name].page == page)
                QCOMPARE(viewOf(name).rows, names({1, 2}));
        if (requests > 0)
            QVERIFY(AppFixture::waitFor([&] { return m_server->received().size() - before >= requests; }));
        else
            QTest::qWait(100);
        QVERIFY(AppFixture::settled());
        QCOMPARE(m_server->received().size() - before, requests);
    }

    void liveEvents_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<int>("patients");
        QTest::addColumn<int>("bookings");
        QTest::newRow("a patient's message") << "message" << 1 << 0;
        QTest::newRow("bookings changed") << "booking" << 0 << 1;
        QTest::newRow("resync") << "resync" << 1 << 1;
        QTest::newRow("a warning") << "warning" << 0 << 0;
    }
    // The consultation list reloads on a patient's message, the untreated bookings on a
    // change of bookings, both on a resync; nothing else reloads them.
    void liveEvents()
    {
        QFETCH(QString, event);
        QFETCH(int, patients);
        QFETCH(int, bookings);
        openBothLivePages();
        m_server->json(lists()["patients"].script, lists()["patients"].reply({5, 1, 2}));
        m_server->json(lists()["untreated bookings"].script, lists()["untreated bookings"].reply({5, 1, 2}));
        const int patientsBefore = arrivals(lists()["patients"].script);
        const int bookingsBefore = arrivals(lists()["untreated bookings"].script);

        LiveEvents& hub = LiveEvents::hub();
        if (event == "message")
            emit hub.messageArrived(QStringLiteral("5"));
        else if (event == "booking")
            emit hub.bookingsChanged();
        else if (event == "resync")
            emit hub.resync();
        else
            emit hub.warningsChanged();
        QVERIFY(AppFixture::settled());
        QCOMPARE(arrivals(lists()["patients"].script) - patientsBefore, patients);
        QCOMPARE(arrivals(lists()["untreated bookings"].script) - bookingsBefore, bookings);
        QCOMPARE(viewOf("patients").rows, patients ? names({5, 1, 2}) : names({1, 2}));
        QCOMPARE(viewOf("untreated bookings").rows, bookings ? names({5, 1, 2}) : names({1, 2}));
    }

    // Events that come while the list's request is out ask once more after it: one
    // request in flight, and none lost.
    void eventsWhileLoadingAskOnceMore()
    {
        openBothLivePages();
        const QString script = lists()["patients"].script;
        const int before = arrivals(script);
        m_server->script(script, {.body = lists()["patients"].reply({5, 1, 2}), .delayMs = -1});
        for (int i = 0; i < 3; ++i)
            emit LiveEvents::hub().messageArrived(QStringLiteral("5"));
        QVERIFY(AppFixture::waitFor([&] { return arrivals(script) == before + 1; }));
        QTest::qWait(100);
        QCOMPARE(arrivals(script), before + 1);
        QVERIFY(viewOf("patients").loader->isLoading());
        // An event's reload is not the doctor's doing: it runs under no overlay.
        QCOMPARE(onStage<LoadingInfoMC>().size(), 0);
        m_server->json(script, lists()["patients"].reply({6, 5, 1, 2}));
        m_server->releaseHeld(script);
        QVERIFY(AppFixture::settled());
        QCOMPARE(arrivals(script), before + 2);
        QCOMPARE(viewOf("patients").rows, names({6, 5, 1, 2}));
    }

    // A list gone from the tree hears no more events.
    void releasedListsHearNothing()
    {
        openBothLivePages();
        const int before = int(m_server->received().size());
        GlobalConstant::myContentWin->removeFromParent();
        AppFixture::flushDeletes();
        emit LiveEvents::hub().resync();
        QVERIFY(AppFixture::settled());
        QCOMPARE(int(m_server->received().size()), before);
    }

private:
    // The list's first load, shown on its page, as FaultCheck runs it.
    FaultScreen screenOf(const QString& list)
    {
        const ListCase& shown = lists()[list];
        FaultScreen screen;
        screen.script = shown.script;
        screen.address = shown.address;
        screen.goodReply = shown.reply({1, 2});
        screen.send = [this, list] { showList(list); };
        screen.ready = [list] {
            const ListView view = viewOf(list);
            return view.loader && !view.list->isReleased();
        };
        screen.recovered = [list] { return viewOf(list).rows == names({1, 2}); };
        // A reply that passes the truth rule is a success: nothing to say.
        for (Fault fault : FaultTable::all())
            if (FaultTable::reachesSuccess(fault))
                screen.toastFor.insert(fault, QString());
        return screen;
    }

    void showList(const QString& name) { TabLists::showList(m_f->clock(), name); }

    void showFilled(const QString& name)
    {
        showList(name);
        QVERIFY(AppFixture::settled());
        m_f->clock().advance(FRAME);
    }

    void openBothLivePages()
    {
        showFilled("untreated bookings");
        showFilled("patients");
        QCOMPARE(viewOf("untreated bookings").rows, names({1, 2}));
        QCOMPARE(viewOf("patients").rows, names({1, 2}));
    }

    // Pulls the list down from the middle of its area past the overscroll limit.
    void pull(const QString& name)
    {
        const ListView view = viewOf(name);
        pullDown(*m_f, view.mask->mapToScreen(view.mask->localBounds().center()));
    }

    void takeWayBack(const QString& name, WayBack way)
    {
        switch (way) {
        case WayBack::RetryTap:
            if (RetryPrompt* prompt = viewOf(name).loader->retryPrompt())
                m_f->click(prompt->area);
            return;
        case WayBack::Pull:
            pull(name);
            return;
        case WayBack::PageShownAgain: {
            ContentWin* content = GlobalConstant::myContentWin;
            content->initContentWin(ContentWin::HOME_PAGE);
            m_f->clock().advance(ContentWin::RELOAD_AFTER_MS);
            content->initContentWin(lists()[name].page);
            return;
        }
        }
    }

    int arrivals(const QString& script) const { return m_server->arrivals(script); }

    std::unique_ptr<AppFixture> m_f;
    std::unique_ptr<ScriptedHttpServer> m_server;
};

QTEST_MAIN(TestListRecovery)
#include "tst_list_recovery.moc"
