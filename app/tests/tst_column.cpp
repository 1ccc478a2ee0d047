// The column tab: its three post lists, switching between them, the rows'
// buttons and the sound row's playback; against a scripted server where the
// replies must be exact, against the strict reference server for the rest.
#include "AppFixture.h"
#include "AppSteps.h"
#include "DataServerProcess.h"
#include "DemoSession.h"
#include "FakeVoiceDevices.h"
#include "FaultCheck.h"
#include "JsonText.h"
#include "NodeProbes.h"
#include "OffscreenScreens.h"
#include "ScriptedHttpServer.h"
#include "ServerReplies.h"
#include "TimedStreamPlayer.h"
#include "TimedWavPlayer.h"
#include "WavFileMicrophone.h"

#include "display/Frames.h"
#include "display/Label.h"
#include "display/Rect.h"
#include "display/TouchArea.h"
#include "main/MainForm.h"
#include "static/CommonInfoBall.h"
#include "static/GetNetData.h"
#include "static/GlobalConstant.h"
#include "static/media/PlaybackTexts.h"
#include "static/theme/Theme.h"
#include "static/widgets/ListContent.h"
#include "static/widgets/ListLoader.h"
#include "win/ContentWin.h"
#include "win/FooterWin.h"
#include "win/HeaderWin.h"
#include "win/content/BlogDataList.h"
#include "win/content/ColumnTopBar.h"
#include "win/content/ColumnWin.h"
#include "win/content/DateBar.h"
#include "win/content/LazyDateBar.h"
#include "win/content/Pages.h"
#include "win/content/PersonalWin.h"
#include "win/content/PostListCell.h"
#include "win/content/RemindTop.h"
#include "win/content/SoundDataCell.h"
#include "win/content/SoundDataList.h"
#include "win/content/TextPromptCell.h"
#include "win/content/VideoDataList.h"
#include "win/content/bg/CommonBg.h"
#include "win/secondWin/SecondLayerWin.h"
#include "win/topmostWin/TopmostMc.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <memory>

namespace {

using Fault = FaultTable::Fault;
using Kind = ColumnDataList::Kind;

// These paths serve both to script a reply and to count the requests that reached it.
const QString ListScript = QStringLiteral("/quorina/doctor_article_list.php");
const QString DetailsScript = QStringLiteral("/quorina/doctor_article_details.php");
const QString SoundLink = QStringLiteral("http://127.0.0.1:9/voice/77.mp3");
// The expected positions below are sums of these two heights, so a change of either in the
// application carries over to the tests.
constexpr double ROW = PostListCell::HEIGHT;
constexpr double BAR = DateBar::HEIGHT;

QByteArray listReply(const QJsonArray& entries)
{
    return json({{"result", 1}, {"msg", ""}, {"resultlist", entries}});
}

// The abstract and the addresses are derived from the title and the id, so a test can foretell
// every share field of a post. The praise count is a JSON value because it may arrive as a number
// or as text.
QJsonObject post(int id, const QString& title, const QString& datetime, const QJsonValue& good = 0)
{
    return {{"id", id},
            {"title", title},
            {"abstract", title + QStringLiteral("的摘要")},
            {"thumb", QStringLiteral("http://127.0.0.1:9/thumb/%1.jpg").arg(id)},
            {"sharelink", QStringLiteral("http://127.0.0.1:9/html/article.php?id=%1").arg(id)},
            {"qrcode", QStringLiteral("http://127.0.0.1:9/html/qrcode.php?aid=%1").arg(id)},
            {"good", good},
            {"datetime", datetime}};
}

// The default reply for all three lists. The posts lie on different days, so each row has a date
// bar of its own, and the first row is post 77, the one GoodDetails belongs to.
const QByteArray TwoPosts =
    listReply({post(77, "一分钟了解高血压", "2015-03-08 09:00:00", 12), post(78, "服药时间", "2015-03-07 10:00:00")});
const QByteArray GoodDetails = json({{"result", 1}, {"msg", ""}, {"id", 77}, {"link", SoundLink}});

// Texts come in list order, and a date that returns after another one is listed again.
QStringList barTexts(const PostDataList* list)
{
    QStringList texts;
    for (LazyDateBar* bar : list->dateBars())
        texts.append(bar->dateBar()->dateTxt->text());
    return texts;
}

QStringList praiseTexts(const PostDataList* list)
{
    QStringList texts;
    // Rows build their parts late. Without ensureBuilt() the praise label may not exist yet.
    for (PostListCell* row : list->rows()) {
        row->ensureBuilt();
        texts.append(row->praiseNum->text());
    }
    return texts;
}

// A stand-in editor that tells which post it was made for.
class StandInEditor : public Node {
public:
    StandInEditor(Kind kind, qint64 id) : kind(kind), id(id) {}
    const Kind kind;
    const qint64 id;
};

} // namespace

// Most tests run openTab(), wait with settled() for the lists' replies, then click and advance the
// fixture's clock. Slides, toasts and playback follow that clock, while requests run in real time
// and are waited for. init() points the application at the scripted server, and
// signInToDemoSession() brings in the reference server for the tests that call it.
class TestColumn : public QObject {
    Q_OBJECT
public:
    // QTEST_MAIN calls this before it creates the application object, which is when the screens
    // have to be set up. The ratios 1 and 3 are those that layoutOnEveryScreen() asks for.
    static void initMain() { OffscreenScreens::install({1, 3}); }

private slots:

    void init()
    {
        // The content pages are made through registered factories, so this must run before any
        // page is opened. cleanup() takes the factories away again.
        Pages::registerAll();
        m_devices = std::make_unique<FakeVoiceDevices>();
        // The devices are in the slot before the application starts, so no part of it can meet an
        // empty one.
        m_devicesInstalled = VoiceDevices::slot.install(m_devices.get());
        startApp(QSize(720, 1280));
        // The server object is shared by all tests. Clearing it drops earlier replies and
        // requests, so each test counts its requests from zero.
        m_scripted.clear();
        m_scripted.json(ListScript, TwoPosts);
        m_scripted.json(DetailsScript, GoodDetails);
    }

    void cleanup()
    {
        // A test can end with a reply still held back, as soundReplyAfterStop() may when a check
        // fails, so waiting requests are ended before the teardown.
        endWaitingRequests(*m_app);
        // The hooks are static and the lambdas put into them capture locals of a test by
        // reference. Left in place, they would refer to variables that no longer exist.
        ColumnDataList::editorFactory = {};
        ColumnDataList::openSharePanel = {};
        clearPageFactories();
        // The application goes first, because its rows may still hold players that came from the
        // fake devices. The slot is emptied before those devices are destroyed.
        m_app.reset();
        m_server.reset();
        m_devicesInstalled.uninstall();
        m_devices.reset();
    }

    void rendering_data()
    {
        QTest::addColumn<QJsonArray>("entries");
        QTest::addColumn<QStringList>("bars");
        QTest::addColumn<QList<double>>("barYs");
        QTest::addColumn<QList<double>>("rowYs");
        QTest::addColumn<QStringList>("praise");

        QTest::newRow("no posts: the prompt alone")
            << QJsonArray() << QStringList() << QList<double>() << QList<double>() << QStringList();
        // A number, a text, a null and an array are no objects. They are passed over, and the list
        // counts as empty.
        QTest::newRow("entries that are no posts: the prompt alone")
            << QJsonArray{1, "x", QJsonValue(), QJsonArray()} << QStringList() << QList<double>() << QList<double>()
            << QStringList();
        // The bar of a run pushes all later rows down. Here the first bar is at 0 and its rows at
        // BAR and ROW + BAR, the second bar follows at 2 * ROW + BAR, and the third row comes one
        // BAR below that.
        QTest::newRow("A A B: a bar over each run")
            << QJsonArray{post(1, "一", "2015-03-08 09:00:00"), post(2, "二", "2015-03-08 08:00:00"),
                          post(3, "三", "2015-03-07 18:30:00")}
            << QStringList{"2015.03.08", "2015.03.07"} << QList<double>{0, 2 * ROW + BAR}
            << QList<double>{BAR, ROW + BAR, 2 * ROW + 2 * BAR} << QStringList{"0", "0", "0"};
        // Three runs make three bars, although two of them carry the same date. The third row has
        // all three bars above it, hence 2 * ROW + 3 * BAR.
        QTest::newRow("A B A: the date coming back gets a bar again, no sorting")
            << QJsonArray{post(1, "一", "2015-03-08 09:00:00"), post(2, "二", "2015-03-07 08:00:00"),
                          post(3, "三", "2015-03-08 18:30:00")}
            << QStringList{"2015.03.08", "2015.03.07", "2015.03.08"} << QList<double>{0, ROW + BAR, 2 * ROW + 2 * BAR}
            << QList<double>{BAR, ROW + 2 * BAR, 2 * ROW + 3 * BAR} << QStringList{"0", "0", "0"};
        QTest::newRow("praise 0 and 12, a number or its text")
            << QJsonArray{post(1, "一", "2015-03-08 09:00:00", 0), post(2, "二", "2015-03-08 08:00:00", 12),
                          post(3, "三", "2015-03-08 07:00:00", "12")}
            << QStringList{"2015.03.08"} << QList<double>{0} << QList<double>{BAR, ROW + BAR, 2 * ROW + BAR}
            << QStringList{"0", "12", "12"};
    }

    // Every list gets the same scripted reply here, so all three show it.
    void rendering()
    {
        QFETCH(QJsonArray, entries);
        QFETCH(QStringList, bars);
        QFETCH(QList<double>, barYs);
        QFETCH(QList<double>, rowYs);
        QFETCH(QStringList, praise);
        // Scripted before the tab is opened, since opening it sends the list requests.
        m_scripted.json(ListScript, listReply(entries));
        ColumnWin* tab = openTab();
        QVERIFY(AppFixture::settled());

        const QList<std::pair<PostDataList*, QString>> lists{{tab->blogDataList, "没有医生博客数据"},
                                                             {tab->soundDataList, "没有健康一分钟数据"},
                                                             {tab->videoDataList, "没有专家讲坛数据"}};
        for (const auto& [list, emptyText] : lists) {
            QCOMPARE(barTexts(list), bars);
            QCOMPARE(ysOf(list->dateBars()), barYs);
            QCOMPARE(ysOf(list->rows()), rowYs);
            // This comparison builds the rows. The positions above were read first, so they must
            // be right while the rows are still unbuilt.
            QCOMPARE(praiseTexts(list), praise);
            // The transparent background first, then the rows; an empty list has its prompt only.
            QCOMPARE(list->content()->childAt(0), list->content()->touchBackground());
            if (rowYs.isEmpty()) {
                // The touch background and the prompt, nothing else.
                QCOMPARE(list->content()->numChildren(), 2);
                QVERIFY(list->prompt());
                QCOMPARE(list->prompt()->txtPrompt->text(), emptyText);
                QCOMPARE(list->prompt()->y(), 0.0);
            } else {
                QVERIFY(!list->prompt());
                // The first row always begins a run, so a date bar comes directly after the
                // background.
                QVERIFY(qobject_cast<LazyDateBar*>(list->content()->childAt(1)));
                QCOMPARE(list->rows().first()->postId(), 1);
            }
        }
        // value(0) gives null for an empty list and the cast passes null on, so this line also
        // holds in the rows without posts.
        QCOMPARE(qobject_cast<SoundDataCell*>(tab->blogDataList->rows().value(0)), nullptr);
        if (!rowYs.isEmpty())
            QVERIFY(qobject_cast<SoundDataCell*>(tab->soundDataList->rows().value(0)));
    }

    void switching_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<double>("comingFrom");
        QTest::addColumn<double>("goingTo");

        const char* names[] = {"blog", "sound", "video"};
        for (int from = 0; from < 3; ++from)
            for (int to = 0; to < 3; ++to) {
                // From blog (0) to video (2) the new list starts at 720 and the old one ends at
                // -720; from video to blog the signs are reversed. Choosing the list already shown
                // moves nothing, so both values are 0.
                const double coming = from == to ? 0 : from < to ? 720 : -720;
                QTest::addRow("%s to %s", names[from], names[to]) << from << to << coming << -coming;
            }
    }

    // The top bar's buttons: the list further right comes in from the right,
    // a list further left from the left; the list shown moves nothing. No reload.
    void switching()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(double, comingFrom);
        QFETCH(double, goingTo);
        ColumnWin* tab = openTab();
        QVERIFY(AppFixture::settled());
        tab->initColumnWin(from);
        // Takes the preparing slide past its end, so the click below starts from lists at rest.
        m_app->clock().advance(ColumnWin::SWITCH_MS + 20);
        // Counted after the preparing switch. An equal count at the end shows that the click sent
        // no request.
        const qsizetype asked = m_scripted.received().size();
        const QList<TouchArea*> buttons{tab->columnTop->blogBn, tab->columnTop->soundBn, tab->columnTop->videoBn};
        const QList<Node*> lists = listsOf(tab);

        m_app->click(buttons[to]);
        // Frames are counted from 1 and lists from 0, hence the + 1.
        QCOMPARE(tab->columnTop->selectBn->currentFrame(), to + 1);
        QCOMPARE(tab->myLoadItemId, to);
        QCOMPARE(tab->lastItemId, from);
        // The incoming list is put at its starting place by the click itself, before the clock
        // moves.
        QCOMPARE(lists[to]->x(), comingFrom);
        // A cubic ease-in has covered 0.5 * 0.5 * 0.5 = 0.125 of the way at half time, so the
        // incoming list is near 630 and the outgoing one near 90, each counted without its sign.
        m_app->clock().advance(ColumnWin::SWITCH_MS / 2);
        if (from != to) {
            // Under way, cubic ease-in: less than half the way at half the time.
            QVERIFY(std::abs(lists[to]->x()) > 360 && std::abs(lists[to]->x()) < 720);
            QVERIFY(std::abs(lists[from]->x()) > 0 && std::abs(lists[from]->x()) < 360);
        }
        // The extra 20 ms carry the slide past its last frame.
        m_app->clock().advance(ColumnWin::SWITCH_MS / 2 + 20);
        QCOMPARE(lists[to]->x(), 0.0);
        QCOMPARE(lists[to]->alpha(), 1.0);
        if (from != to) {
            QCOMPARE(lists[from]->x(), goingTo);
            // The list that left is made transparent as well as moved out of view.
            QCOMPARE(lists[from]->alpha(), 0.0);
        }
        QCOMPARE(m_scripted.received().size(), asked);
    }

    void swipes_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<double>("fingerX");
        QTest::addColumn<bool>("registered");
        QTest::addColumn<int>("shown");

        // A finger moving right brings in the list with the lower index, one moving left the list
        // with the higher index. At either end the shown list stays.
        QTest::newRow("blog, finger right: nothing at the left end") << 0 << 220.0 << true << 0;
        QTest::newRow("blog, finger left: sound") << 0 << -220.0 << true << 1;
        QTest::newRow("sound, finger right: blog") << 1 << 220.0 << true << 0;
        QTest::newRow("sound, finger left: video") << 1 << -220.0 << true << 2;
        QTest::newRow("video, finger right: sound") << 2 << 220.0 << true << 1;
        QTest::newRow("video, finger left: nothing at the right end") << 2 << -220.0 << true << 2;
        QTest::newRow("sound, no tab in the registry: nothing") << 1 << -220.0 << false << 1;
    }

    void swipes()
    {
        QFETCH(int, from);
        QFETCH(double, fingerX);
        QFETCH(bool, registered);
        QFETCH(int, shown);
        ColumnWin* tab = openTab();
        QVERIFY(AppFixture::settled());
        tab->initColumnWin(from);
        m_app->clock().advance(ColumnWin::SWITCH_MS + 20);
        // The swipe finds the tab through this pointer. With it empty, the swipe must do nothing.
        if (!registered)
            GlobalConstant::myColumnWin = nullptr;

        const QPointF start(360, 900);
        m_app->press(start);
        m_app->clock().advance(16);
        // The move is 220 across and 20 up, so it slants a little but is clearly a sideways one.
        m_app->move(start + QPointF(fingerX, -20));
        // Together with the 16 ms before the move, the finger is down for 150 ms.
        m_app->clock().advance(150 - 16);
        m_app->release(start + QPointF(fingerX, -20));
        m_app->clock().advance(ColumnWin::SWITCH_MS + 50);

        QCOMPARE(tab->myLoadItemId, shown);
        QCOMPARE(tab->columnTop->selectBn->currentFrame(), shown + 1);
        QCOMPARE(listsOf(tab)[shown]->x(), 0.0);
        QCOMPARE(listsOf(tab)[shown]->alpha(), 1.0);
        // Put back because the tab still exists and others look it up here.
        GlobalConstant::myColumnWin = tab;
    }

    void entryPoints_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("shown");
        QTest::newRow("home's sound shortcut") << 0 << 1;
        QTest::newRow("personal centre's column entry") << 1 << 0;
    }

    // Other pages open the column on a list: the content page, its title, the
    // footer's look, the marker and the slide.
    void entryPoints()
    {
        QFETCH(int, entry);
        QFETCH(int, shown);
        // Builds the frame without opening the column page. Opening it is the task of the entry
        // point under test.
        buildMainFrame();
        if (entry == 0) {
            RemindTop::openColumnList(ColumnWin::SOUND_MARKER, ColumnWin::SOUND_LIST);
        } else {
            // The personal page has to be shown first, since its column button is what gets
            // clicked.
            GlobalConstant::myContentWin->initContentWin(ContentWin::PERSONAL_PAGE);
            auto* personal = qobject_cast<PersonalWin*>(GlobalConstant::myPersonalWin.data());
            QVERIFY(personal);
            m_app->click(personal->columnBn);
        }
        // Looked up only after the entry point ran, as the page may not exist before that.
        auto* tab = qobject_cast<ColumnWin*>(GlobalConstant::myColumnWin.data());
        QVERIFY(tab);
        QCOMPARE(GlobalConstant::myContentWin->myShowPageId, ContentWin::COLUMN_PAGE);
        QVERIFY(tab->isVisible());
        QCOMPARE(GlobalConstant::myHeaderWin->titleTxt->text(), QStringLiteral("专栏管理"));
        QCOMPARE(GlobalConstant::myFooterWin->columnBn->currentFrame(), 2);
        QCOMPARE(tab->columnTop->selectBn->currentFrame(), shown + 1);
        QCOMPARE(tab->myLoadItemId, shown);
        if (shown == ColumnWin::SOUND_LIST) {
            // The blog list goes out to the left, the sound list comes in from the right.
            m_app->clock().advance(ColumnWin::SWITCH_MS / 2);
            // Read half way through the slide, when both lists must be on the move in opposite
            // directions.
            QVERIFY(tab->soundDataList->x() > 0 && tab->soundDataList->x() < 720);
            QVERIFY(tab->blogDataList->x() < 0);
        }
        m_app->clock().advance(ColumnWin::SWITCH_MS + 20);
        QCOMPARE(listsOf(tab)[shown]->x(), 0.0);
    }

    void rowButtonTaps_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("ms");
        QTest::addColumn<QPointF>("travel");
        QTest::addColumn<bool>("opens");

        for (const char* button : {"edit", "share"}) {
            // Both limits shut out their own value: a press of 249 ms opens and one of 250 does
            // not, a travel of 19 units opens and one of 20 does not.
            QTest::addRow("%s, still, 249 ms", button) << button << 249 << QPointF() << true;
            QTest::addRow("%s, still, 250 ms", button) << button << 250 << QPointF() << false;
            QTest::addRow("%s, 19 units across", button) << button << 100 << QPointF(19, 0) << true;
            QTest::addRow("%s, 20 units across", button) << button << 100 << QPointF(20, 0) << false;
        }
        // Far beyond both limits, as when the user scrolls the list with the finger on a button.
        QTest::newRow("edit, a scroll drag") << "edit" << 400 << QPointF(0, 120) << false;
    }

    // A quick tap on edit opens the post's editor in the second layer; on
    // share it writes the share fields and opens the panel. Anything else does nothing.
    void rowButtonTaps()
    {
        QFETCH(QString, button);
        QFETCH(int, ms);
        QFETCH(QPointF, travel);
        QFETCH(bool, opens);
        QList<std::pair<Kind, qint64>> editors;
        int panels = 0;
        ColumnDataList::editorFactory = [&editors](Kind kind, qint64 id) {
            editors.append({kind, id});
            return new StandInEditor(kind, id);
        };
        ColumnDataList::openSharePanel = [&panels] { ++panels; };
        // Static state that an earlier row may have filled. The check that a refused tap writes no
        // id needs it empty.
        GlobalConstant::shareArticleID.clear();
        ColumnWin* tab = openTab();
        QVERIFY(AppFixture::settled());
        // Uses the video list, so the kind passed to the editor factory must follow the list the
        // row belongs to and cannot be a default of 1.
        tab->initColumnWin(ColumnWin::VIDEO_LIST);
        m_app->clock().advance(ColumnWin::SWITCH_MS + 20);
        PostListCell* row = tab->videoDataList->rows().first();
        row->ensureBuilt();

        stroke(button == "edit" ? row->editBn : row->mShare, ms, travel);
        // Waits out the slide of the second layer, so an opened editor has come to rest at x = 0.
        m_app->clock().advance(SecondLayerWin::OPEN_MS + 20);

        if (button == "edit") {
            QCOMPARE(editors.size(), opens ? 1 : 0);
            QCOMPARE(GlobalConstant::mySecondWin->numChildren(), opens ? 1 : 0);
            if (opens) {
                QCOMPARE(editors.first(), std::make_pair(Kind::Video, qint64(77)));
                QCOMPARE(GlobalConstant::mySecondWin->childAt(0)->x(), 0.0);
                // The header has to know the open editor, not only the layer that holds it.
                QCOMPARE(GlobalConstant::myHeaderWin->popupsWin(), GlobalConstant::mySecondWin->childAt(0));
            }
            QCOMPARE(panels, 0);
            // The rest of the test concerns the share button.
            return;
        }
        QCOMPARE(panels, opens ? 1 : 0);
        QVERIFY(editors.isEmpty());
        if (!opens) {
            QVERIFY(GlobalConstant::shareArticleID.isEmpty());
            return;
        }
        // The fields below are the ones post() derived for id 77, here as the application took
        // them from the reply.
        QCOMPARE(GlobalConstant::shareArticleTitle, QStringLiteral("一分钟了解高血压"));
        QCOMPARE(GlobalConstant::shareArticleAbstract, QStringLiteral("一分钟了解高血压的摘要"));
        QCOMPARE(GlobalConstant::shareArticleThumb, QStringLiteral("http://127.0.0.1:9/thumb/77.jpg"));
        QCOMPARE(GlobalConstant::shareArticleLink, QStringLiteral("http://127.0.0.1:9/html/article.php?id=77"));
        QCOMPARE(GlobalConstant::shareArticleQRCode, QStringLiteral("http://127.0.0.1:9/html/qrcode.php?aid=77"));
        QCOMPARE(GlobalConstant::shareArticleID, QStringLiteral("77"));
    }

    // One editor at a time, and none without the hooks installed.
    void editButtonWithoutRoom()
    {
        // With no hooks, the two clicks must pass without effect: no editor is added and nothing
        // is called.
        ColumnDataList::editorFactory = {};
        ColumnDataList::openSharePanel = {};
        ColumnWin* tab = openTab();
        QVERIFY(AppFixture::settled());
        PostListCell* row = tab->blogDataList->rows().first();
        row->ensureBuilt();
        m_app->click(row->editBn);
        m_app->click(row->mShare);
        m_app->clock().advance(SecondLayerWin::OPEN_MS + 20);
        QCOMPARE(GlobalConstant::mySecondWin->numChildren(), 0);

        int made = 0;
        ColumnDataList::editorFactory = [&made](Kind kind, qint64 id) {
            ++made;
            return new StandInEditor(kind, id);
        };
        m_app->click(row->editBn);
        m_app->clock().advance(SecondLayerWin::OPEN_MS + 20);
        PostListCell* other = tab->blogDataList->rows().last();
        other->ensureBuilt();
        // The second click comes while the first editor is open. The factory must not even be
        // called, or an editor would be made that has no place to go.
        m_app->click(other->editBn);
        QCOMPARE(made, 1);
        QCOMPARE(GlobalConstant::mySecondWin->numChildren(), 1);
    }

    // First play: one details request, the stream of its link, the toasts; the
    // end returns the row to idle; the next play replays without asking.
    void soundRowPlays()
    {
        // Fills m_server, which the test reads from here on, so a refusal ends the test at once.
        if (!signInToDemoSession(m_server))
            return;
        ColumnWin* tab = openTab();
        QVERIFY(AppFixture::settled());
        // Drops the three list requests sent when the tab opened, so the journal then holds only
        // what the row asks for.
        m_server->clearJournal();
        SoundDataCell* row = soundRow(tab, 0);
        const qint64 id = row->postId();
        QCOMPARE(row->mStatus->currentFrame(), 1);

        tapPlay(row);
        // The row takes on the playing look with the tap, before the details reply has come.
        QVERIFY(row->isPlaying());
        QCOMPARE(row->mStatus->currentFrame(), 2);
        QVERIFY(AppFixture::settled());
        const QList<DataServerProcess::Request> asked = m_server->journal();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().script(), QStringLiteral("doctor_article_details.php"));
        QCOMPARE(asked.first().field("aid"), QString::number(id));
        QCOMPARE(asked.first().field("did"), GlobalConstant::myDoctorID);
        TimedStreamPlayer* player = m_devices->lastStreamPlayer();
        QVERIFY(player);
        // The row keeps its player, which is what lets the second play go without a request.
        QCOMPARE(row->recording(), player);
        QVERIFY(player->url().path().endsWith(QStringLiteral(".mp3")));
        QCOMPARE(player->plays(), 1);
        QCOMPARE(FaultCheck::toastText(), SoundDataCell::PLAYING_TEXT);

        // Playback follows the clock, so advancing by the length of the stream brings it to its
        // end.
        m_app->clock().advance(FakeVoiceDevices::DEFAULT_STREAM_MS);
        QCOMPARE(FaultCheck::toastText(), SoundDataCell::ENDED_TEXT);
        QVERIFY(!row->isPlaying());
        QCOMPARE(row->mStatus->currentFrame(), 1);

        // Lets the end toast run out before the next play.
        m_app->clock().advance(CommonInfoBall::DEFAULT_SECONDS * 1000);
        tapPlay(row);
        QVERIFY(row->isPlaying());
        // The same player has now played twice: the row started it again and made no new one.
        QCOMPARE(player->plays(), 2);
        QCOMPARE(m_devices->lastStreamPlayer(), player);
        // Stopped by a tap: idle at once, the channel stops, no end toast later.
        tapPlay(row);
        QVERIFY(!row->isPlaying());
        QVERIFY(!player->isPlaying());
        QCOMPARE(row->mStatus->currentFrame(), 1);
        QVERIFY(AppFixture::settled());
        // Still the one request of the first play.
        QCOMPARE(m_server->journal().size(), 1);
    }

    void soundReplyAfterStop_data()
    {
        QTest::addColumn<bool>("removed");
        QTest::newRow("stopped by a tap") << false;
        QTest::newRow("row removed by a reload") << true;
    }

    // A details reply that comes after the row was stopped or removed plays
    // nothing; a stopped row keeps the recording for its next tap.
    void soundReplyAfterStop()
    {
        QFETCH(bool, removed);
        ColumnWin* tab = openTab();
        QVERIFY(AppFixture::settled());
        ScriptedHttpServer::Answer held;
        held.body = GoodDetails;
        // A delay of -1 holds the reply back until releaseHeld() is called.
        held.delayMs = -1;
        m_scripted.script(DetailsScript, held);
        SoundDataCell* row = soundRow(tab, 0);
        tapPlay(row);
        // The request must have reached the server before the row is stopped, otherwise the test
        // would not cover a late reply.
        QVERIFY(AppFixture::waitFor([&] { return requestsFor(DetailsScript) == 1; }));
        // The loading overlay holds the taps back meanwhile; another player may stop the row.
        row->stopPlaying();
        QVERIFY(!row->isPlaying());
        QCOMPARE(row->mStatus->currentFrame(), 1);
        if (removed) {
            // The reload may delete the row, so from here on it is watched through a guarded
            // pointer.
            const QPointer<SoundDataCell> shown = row;
            tab->soundDataList->reload(ColumnDataList::Scroll::Kept);
            QVERIFY(!row->isReleased()); // kept until the list's reply
            QVERIFY(AppFixture::waitFor([&] { return !shown || shown->isReleased(); }));
        }
        m_scripted.releaseHeld(DetailsScript);
        QVERIFY(AppFixture::settled());
        m_app->clock().advance(100);
        QCOMPARE(FaultCheck::toastText(), QString());
        if (removed) {
            // No player was ever made for the removed row.
            QCOMPARE(m_devices->lastStreamPlayer(), nullptr);
            return;
        }
        QVERIFY(!row->isPlaying());
        QCOMPARE(row->mStatus->currentFrame(), 1);
        TimedStreamPlayer* player = m_devices->lastStreamPlayer();
        QVERIFY(player);
        // The late reply has given the row a player that was not started. The next tap plays it.
        QCOMPARE(player->plays(), 0);

        // Ends the holding back, so a wrongly repeated request would be answered and then be seen
        // in the count below.
        m_scripted.json(DetailsScript, GoodDetails);
        tapPlay(row);
        QVERIFY(row->isPlaying());
        QCOMPARE(player->plays(), 1);
        QVERIFY(AppFixture::settled());
        QCOMPARE(requestsFor(DetailsScript), 1);
    }

    void soundFailures_data()
    {
        QTest::addColumn<QByteArray>("reply");
        // A length of -1 stands for a stream that cannot be played.
        QTest::addColumn<qint64>("streamMs");
        QTest::addColumn<bool>("soundOutput");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("rowText"); // what the row says of its play
        // Tells whether the reply held an address worth streaming. It decides whether the row
        // keeps a recording and whether the second tap has to ask again.
        QTest::addColumn<bool>("streamed");

        QTest::newRow("refused") << QByteArray(R"({"result":0,"msg":"文章不存在"})") << qint64(3000) << true
                                 << QStringLiteral("文章不存在") << QString() << false;
        QTest::newRow("no link") << QByteArray(R"({"result":1,"msg":""})") << qint64(3000) << true << QString()
                                 << QString() << false;
        QTest::newRow("a link that is no web address")
            << json({{"result", 1}, {"msg", ""}, {"link", "file:///etc/passwd"}}) << qint64(3000) << true << QString()
            << QString() << false;
        // Not heard, so not "ended": the row says why, whatever the toast still shows.
        QTest::newRow("a stream that cannot be played")
            << GoodDetails << qint64(-1) << true << SoundDataCell::PLAYING_TEXT << PlaybackTexts::FAILED << true;
        QTest::newRow("no sound output") << GoodDetails << qint64(3000) << false << SoundDataCell::PLAYING_TEXT
                                         << PlaybackTexts::NO_OUTPUT << true;
    }

    // A failed request or a broken stream leaves the row idle; the next tap tries again.
    void soundFailures()
    {
        QFETCH(QByteArray, reply);
        QFETCH(qint64, streamMs);
        QFETCH(bool, soundOutput);
        QFETCH(QString, toast);
        QFETCH(QString, rowText);
        QFETCH(bool, streamed);
        // Set before the row is played, for the exact address that GoodDetails names.
        m_devices->setStreamLength(QUrl(SoundLink), streamMs);
        m_devices->setSoundOutput(soundOutput);
        m_scripted.json(DetailsScript, reply);
        ColumnWin* tab = openTab();
        QVERIFY(AppFixture::settled());
        SoundDataCell* row = soundRow(tab, 0);
        tapPlay(row);
        QVERIFY(AppFixture::settled());
        // One frame of the clock is enough for the failure of the stream to reach the row.
        m_app->clock().advance(ManualScheduler::FRAME_MS);
        QCOMPARE(FaultCheck::toastText(), toast);
        QCOMPARE(row->failureTxt->text(), rowText);
        QVERIFY(!row->isPlaying());
        QCOMPARE(row->mStatus->currentFrame(), 1);
        QCOMPARE(row->recording() != nullptr, streamed);
        // No end is announced for a sound that was not heard.
        m_app->clock().advance(CommonInfoBall::DEFAULT_SECONDS * 1000 + ManualScheduler::FRAME_MS);
        QCOMPARE(FaultCheck::toastText(), QString());

        tapPlay(row);
        QVERIFY(row->isPlaying());
        // The new tap clears the reason of the last failure at once.
        QCOMPARE(row->failureTxt->text(), QString());
        QVERIFY(AppFixture::settled());
        // With a recording the row tries the same stream again, so one request is enough. Without
        // one it must ask a second time.
        QCOMPARE(requestsFor(DetailsScript), streamed ? 1 : 2);
    }

    // One sound at a time: starting a row stops the one playing; removal stops a sound.
    void oneSoundAtATime()
    {
        ColumnWin* tab = openTab();
        QVERIFY(AppFixture::settled());
        SoundDataCell* first = soundRow(tab, 0);
        SoundDataCell* second = soundRow(tab, 1);
        tapPlay(first);
        QVERIFY(AppFixture::settled());
        // Guarded, since a player can be deleted together with its row.
        QPointer<TimedStreamPlayer> firstPlayer = m_devices->lastStreamPlayer();
        QVERIFY(firstPlayer && firstPlayer->isPlaying());

        tapPlay(second);
        // Checked right after the tap, before the second row has its reply: the first sound stops
        // when another row is started, not when that row begins to sound.
        QVERIFY(!first->isPlaying());
        QCOMPARE(first->mStatus->currentFrame(), 1);
        QVERIFY(!firstPlayer->isPlaying());
        QVERIFY(AppFixture::settled());
        QPointer<TimedStreamPlayer> secondPlayer = m_devices->lastStreamPlayer();
        QVERIFY(secondPlayer && secondPlayer != firstPlayer && secondPlayer->isPlaying());

        const QPointer<SoundDataCell> secondRow = second; // the rows are rebuilt with the reply
        tab->soundDataList->reload(ColumnDataList::Scroll::Kept);
        QVERIFY(AppFixture::waitFor([&] { return !secondRow || secondRow->isReleased(); }));
        QVERIFY(!secondPlayer || !secondPlayer->isPlaying());
        // Covers the full length of the stopped sound, when its end would otherwise have been
        // announced.
        m_app->clock().advance(FakeVoiceDevices::DEFAULT_STREAM_MS);
        QVERIFY(FaultCheck::toastText() != SoundDataCell::ENDED_TEXT);
        // Deletion is put off to the event loop. Once that has run, the player must be gone with
        // its row.
        AppFixture::flushDeletes();
        QVERIFY(!secondPlayer);
    }

    void reloadTouchesOnlyItsList_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("blog") << int(Kind::Blog);
        QTest::newRow("sound") << int(Kind::Sound);
        QTest::newRow("video") << int(Kind::Video);
    }

    // What an editor does after a save or delete: its list is refilled from the
    // server, its rows kept until the reply; the other two keep their rows.
    void reloadTouchesOnlyItsList()
    {
        // The kinds are numbered 1 to 3 and sent as cid, while the array of lists starts at 0,
        // hence kind - 1 below.
        QFETCH(int, kind);
        if (!signInToDemoSession(m_server))
            return;
        ColumnWin* tab = openTab();
        QVERIFY(AppFixture::settled());
        // From here the journal holds only the reload, so a second entry would mean that another
        // list was asked for too.
        m_server->clearJournal();
        const QList<PostDataList*> lists{tab->blogDataList, tab->soundDataList, tab->videoDataList};
        QList<QList<PostListCell*>> before;
        // The row pointers are kept for comparison by address only, because the reloaded list
        // drops its old rows.
        for (const PostDataList* list : lists)
            before.append(list->rows());
        PostDataList* reloaded = lists[kind - 1];

        ColumnDataList::reset(Kind(kind));
        // The reply is not here yet, so the old rows must still be in place.
        QCOMPARE(reloaded->rows(), before[kind - 1]);
        QVERIFY(AppFixture::settled());
        const QList<DataServerProcess::Request> asked = m_server->journal();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().field("cid"), QString::number(kind));
        for (int i = 0; i < lists.size(); ++i) {
            QCOMPARE(lists[i]->rows().size(), before[i].size());
            if (lists[i] == reloaded)
                QVERIFY(lists[i]->rows().first() != before[i].first());
            else
                QCOMPARE(lists[i]->rows(), before[i]);
        }
    }

    // The strict server: what the three lists send, what they show of its demo posts.
    // A save that adds a post shows the list from its top; a plain reload keeps the place
    // within the list, and a list that became shorter does not stay scrolled past its end.
    void reloadsKeepTheirPlaceOrGoToTheTop()
    {
        // Thirty posts of one day make one bar and 30 rows, longer than the visible part of the
        // list.
        QJsonArray many;
        for (int i = 1; i <= 30; ++i)
            many.append(post(i, QStringLiteral("文章%1").arg(i), "2015-03-08 09:00:00"));
        m_scripted.json(ListScript, listReply(many));
        ColumnWin* tab = openTab();
        QVERIFY(AppFixture::settled());
        PostDataList* list = tab->blogDataList;
        const double top = list->content()->y();
        // The place where the last row meets the lower edge of the mask. With a content of 3000
        // and a mask of 1000 it would be top - 2000.
        const double end = top - (list->content()->height() - list->listMask()->rectHeight());
        // Makes sure the list is long enough for the 200 units scrolled below to be a valid place.
        QVERIFY(end < top - 200);
        const double scrolled = top - 200; // as a drag leaves it
        list->content()->setY(scrolled);
        list->reload(ColumnDataList::Scroll::Kept);
        QVERIFY(AppFixture::settled());
        QCOMPARE(list->content()->y(), scrolled);

        list->reload(ColumnDataList::Scroll::ToTop);
        // Sent while the first reload is still waiting. The wish to go to the top must survive it.
        list->reload(ColumnDataList::Scroll::Kept); // the window closing right after the save
        QVERIFY(AppFixture::settled());
        QCOMPARE(list->content()->y(), top);

        list->content()->setY(end);
        // One post fits into the mask, so the old place lies past the end and the list has to
        // return to its top.
        m_scripted.json(ListScript, listReply({post(1, "一", "2015-03-08 09:00:00")}));
        list->reload(ColumnDataList::Scroll::Kept);
        QVERIFY(AppFixture::settled());
        QCOMPARE(list->content()->y(), top);
    }

    void listsAgainstTheServer()
    {
        if (!signInToDemoSession(m_server))
            return;
        // Cleared before the tab is opened, so the journal holds exactly the requests of the
        // lists.
        m_server->clearJournal();
        ColumnWin* tab = openTab();
        QVERIFY(AppFixture::settled());
        QCOMPARE(GlobalConstant::myBlogDataList.data(), tab->blogDataList.data());
        QCOMPARE(GlobalConstant::mySoundDataList.data(), tab->soundDataList.data());
        QCOMPARE(GlobalConstant::myVideoDataList.data(), tab->videoDataList.data());
        QStringList kinds;
        for (const DataServerProcess::Request& request : m_server->journal()) {
            QCOMPARE(request.script(), QStringLiteral("doctor_article_list.php"));
            // Names and order must both match.
            QCOMPARE(request.fieldNames(), QStringList({"did", "cid", "page", "amount"}));
            QCOMPARE(request.field("did"), GlobalConstant::myDoctorID);
            QCOMPARE(request.field("page"), QStringLiteral("1"));
            QCOMPARE(request.field("amount"), QStringLiteral("-1"));
            kinds.append(request.field("cid"));
        }
        // The three requests may arrive in any order, so the kinds are sorted before they are
        // compared.
        kinds.sort();
        QCOMPARE(kinds, QStringList({"1", "2", "3"}));

        const QList<PostDataList*> lists{tab->blogDataList, tab->soundDataList, tab->videoDataList};
        for (PostDataList* list : lists) {
            // The expected rows come from the reference reply for this kind. An empty one would
            // make the loop below prove nothing.
            const QJsonArray posts = ServerReplies::articleList(list->kind()).value("resultlist").toArray();
            QVERIFY(!posts.isEmpty());
            QCOMPARE(list->rows().size(), posts.size());
            QStringList dates;
            for (int i = 0; i < posts.size(); ++i) {
                const QJsonObject entry = posts.at(i).toObject();
                PostListCell* row = list->rows().at(i);
                row->ensureBuilt();
                QCOMPARE(row->postId(), entry.value("id").toVariant().toLongLong());
                QCOMPARE(row->titleTxt->text(), entry.value("title").toString());
                QCOMPARE(row->praiseNum->text(), QString::number(entry.value("good").toInt()));
                // Takes the part before the blank, so "2015-03-08 09:00:00" gives 2015-03-08,
                // which the bar shows as 2015.03.08.
                const QString date = DateBar::shownDate(entry.value("datetime").toString().section(' ', 0, 0));
                // Follows the rule of the list: only a change from the previous post begins a new
                // bar.
                if (dates.isEmpty() || dates.last() != date)
                    dates.append(date);
            }
            QCOMPARE(barTexts(list), dates);
        }
        // The demo doctor's blogs: two of the four on one day.
        QCOMPARE(tab->blogDataList->rows().size(), 4);
        // Four posts with two neighbours on the same day make three runs and so three bars.
        QCOMPARE(tab->blogDataList->dateBars().size(), 3);

        GlobalConstant::myFooterWin->clickColumnBn();
        m_app->saveScreenshot(QStringLiteral("column-blogs.png"));
        m_app->click(tab->columnTop->soundBn);
        m_app->clock().advance(ColumnWin::SWITCH_MS + 20);
        tapPlay(soundRow(tab, 0));
        QVERIFY(AppFixture::settled());
        // Stops 200 ms short of the toast's time, so the picture is taken before it runs out.
        m_app->clock().advance(CommonInfoBall::DEFAULT_SECONDS * 1000 - 200);
        m_app->saveScreenshot(QStringLiteral("column-sounds.png"));
        m_app->click(tab->columnTop->videoBn);
        m_app->clock().advance(ColumnWin::SWITCH_MS + 20);
        m_app->saveScreenshot(QStringLiteral("column-videos.png"));
    }

    void layoutOnEveryScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("ratio");
        QTest::newRow("720 x 1280") << QSize(720, 1280) << 1;
        QTest::newRow("1080 x 1920, device-pixel ratio 3") << QSize(1080, 1920) << 3;
    }

    // The lists fill the room between the top bar and the footer, the hidden
    // two wait one screen width to the right.
    void layoutOnEveryScreen()
    {
        QFETCH(QSize, screen);
        QFETCH(int, ratio);
        QScreen* display = OffscreenScreens::withRatio(ratio);
        if (!display)
            QSKIP("no screen with this device-pixel ratio on this platform");
        // init() has already started an application. It must be gone before the next one is built.
        m_app.reset();
        startApp(screen, display);
        ColumnWin* tab = openTab();
        QVERIFY(AppFixture::settled());
        // Layout units are 720 to the screen width, so the scale is 1 at 720 pixels and 1.5 at
        // 1080.
        const double scale = screen.width() / 720.0;

        QCOMPARE(tab->bg->y(), ColumnTopBar::HEIGHT - ColumnWin::UNDER_BAR);
        // The list begins UNDER_BAR units above the lower edge of the top bar, and its mask is
        // longer by the same amount so that it still ends at the footer.
        QCOMPARE(ColumnWin::maskHeight(), CommonBg::pageHeight() - ColumnTopBar::HEIGHT + ColumnWin::UNDER_BAR);
        const PostDataList* blog = tab->blogDataList;
        const QPointF top = blog->listMask()->mapToScreen(QPointF(0, 0));
        const QPointF bottom = blog->listMask()->mapToScreen(QPointF(720, ColumnWin::maskHeight()));
        QCOMPARE(top.x(), 0.0);
        QCOMPARE(bottom.x(), double(screen.width()));
        QCOMPARE(qRound(top.y()), qRound((Theme::HeaderHeight + ColumnTopBar::HEIGHT - 10) * scale));
        // Both edges are mapped to the screen and rounded, so they have to fall on the same pixel.
        QCOMPARE(qRound(bottom.y()), qRound(GlobalConstant::myFooterWin->mapToScreen(QPointF()).y()));
        QCOMPARE(tab->soundDataList->x(), 720.0);
        QCOMPARE(tab->videoDataList->x(), 720.0);
        // Row buttons lie inside the screen.
        PostListCell* row = tab->soundDataList->rows().first();
        row->ensureBuilt();
        // The sound list is still waiting one screen width to the right. Its own left edge is
        // subtracted to get the place the button has once the list is shown.
        const QPointF shareRight = row->mShare->mapToScreen(QPointF(PostListCell::BUTTON_WIDTH, 0)) -
                                   tab->soundDataList->listMask()->mapToScreen(QPointF());
        QVERIFY(shareRight.x() <= screen.width());
    }

    void listFaults_data() { FaultTable::addRows(); }
    // A reload that meets a bad answer leaves every list usable; once the server
    // heals, a pull past the top of each list fills it with the new rows.
    void listFaults()
    {
        QFETCH(Fault, fault);
        // The first fill has one old post. The good reply has two, so the number of rows tells a
        // recovered list from one that was merely kept.
        m_scripted.json(ListScript, listReply({post(76, "旧文章", "2015-03-01 09:00:00")}));
        ColumnWin* tab = openTab();
        QVERIFY(AppFixture::settled());
        // Guarded pointers, because the lambdas below run during the faults, when a list might be
        // gone.
        const QList<QPointer<PostDataList>> lists{tab->blogDataList.data(), tab->soundDataList.data(),
                                                  tab->videoDataList.data()};
        FaultScreen screen;
        screen.script = ListScript;
        screen.address = &GlobalConstant::nDoctorArticleListURL;
        screen.goodReply = TwoPosts;
        // All three lists reload at once, so each of them meets the fault.
        screen.send = [] {
            for (Kind kind : {Kind::Blog, Kind::Sound, Kind::Video})
                ColumnDataList::reset(kind);
        };
        // The rows stay; the lists say the reload failed where the request client said nothing.
        screen.ownToast = ListLoader::RELOAD_FAILED_TEXT;
        // Faults that still lead to a successful reply reload the lists properly, so for them the
        // failure text must not appear.
        for (Fault good : FaultTable::all())
            if (FaultTable::reachesSuccess(good))
                screen.toastFor.insert(good, QString());
        screen.ready = [lists] {
            for (const PostDataList* list : lists)
                if (!list || list->isReleased())
                    return false;
            return true;
        };
        screen.recovered = [lists] {
            for (const PostDataList* list : lists)
                if (!list || list->rows().size() != 2)
                    return false;
            return true;
        };
        // A list can be pulled only while it is on the screen, so each one is brought in before
        // its pull.
        screen.retry = [this, lists, tab = QPointer<ColumnWin>(tab)] {
            for (int shown : {ColumnWin::BLOG_LIST, ColumnWin::SOUND_LIST, ColumnWin::VIDEO_LIST}) {
                tab->initColumnWin(shown);
                m_app->clock().advance(ColumnWin::SWITCH_MS + 40);
                const PostDataList* list = lists[shown];
                pullDown(*m_app, list->listMask()->mapToScreen(list->listMask()->localBounds().center()));
                AppFixture::settled(); // its overlay goes before the next list is shown
            }
        };
        FaultCheck(*m_app, m_scripted).run(fault, screen);
    }

    void detailsFaults_data() { FaultTable::addRows(); }
    // A sound row's details request through the table: the row is idle and
    // playable again, and plays once the answer is good.
    void detailsFaults()
    {
        // The lists load normally first. The fault applies to the details request alone.
        QFETCH(Fault, fault);
        ColumnWin* tab = openTab();
        QVERIFY(AppFixture::settled());
        tab->initColumnWin(ColumnWin::SOUND_LIST);
        m_app->clock().advance(ColumnWin::SWITCH_MS + 20);
        // Guarded, since the lambdas below may run after the row has gone.
        QPointer<SoundDataCell> row = soundRow(tab, 0);
        FaultScreen screen;
        screen.script = DetailsScript;
        screen.address = &GlobalConstant::nDoctorArticleDetailsURL;
        screen.goodReply = GoodDetails;
        screen.send = [this, row] { tapPlay(row); };
        // Never left in the playing look with nothing to play.
        screen.ready = [row] { return row && row->playBt->isActive() && (!row->isPlaying() || row->recording()); };
        // A recording exists once a good reply has arrived, so it serves as the sign of recovery.
        screen.recovered = [row] { return row && row->recording(); };
        // The good reply with its texts grown still names an address: the row streams it.
        screen.toastFor.insert(Fault::HugeBody, SoundDataCell::PLAYING_TEXT);
        FaultCheck(*m_app, m_scripted).run(fault, screen);
    }

private:
    // The addresses and the doctor's id are set after the fixture is made and before any page is
    // opened, because the pages send their requests with them. Callers that replace a running
    // application reset m_app first.
    void startApp(QSize screen, QScreen* display = nullptr)
    {
        m_app = std::make_unique<AppFixture>(screen, display);
        GlobalConstant::configure(m_scripted.baseUrl(), m_scripted.baseUrl(), m_scripted.baseUrl());
        GlobalConstant::myDoctorID = QStringLiteral("7");
    }

    // Returns while the list requests are still under way. Callers wait with settled() before they
    // read any rows.
    ColumnWin* openTab()
    {
        buildMainFrame();
        GlobalConstant::myContentWin->initContentWin(ContentWin::COLUMN_PAGE);
        auto* tab = qobject_cast<ColumnWin*>(GlobalConstant::myColumnWin.data());
        Q_ASSERT(tab);
        return tab;
    }

    // The order matches the indices BLOG_LIST, SOUND_LIST and VIDEO_LIST, so a list number can be
    // used to pick from it.
    static QList<Node*> listsOf(const ColumnWin* tab)
    {
        return {tab->blogDataList, tab->soundDataList, tab->videoDataList};
    }

    SoundDataCell* soundRow(ColumnWin* tab, int i)
    {
        auto* row = qobject_cast<SoundDataCell*>(tab->soundDataList->rows().value(i));
        Q_ASSERT(row);
        // The play button and the status picture are used right after this, so the row must be
        // built first.
        row->ensureBuilt();
        return row;
    }

    // A quick tap on the play button, wherever the sound list lies.
    void tapPlay(SoundDataCell* row)
    {
        auto* tab = qobject_cast<ColumnWin*>(GlobalConstant::myColumnWin.data());
        // A click goes to a place on the screen, so the sound list has to be slid in and at rest
        // before the button can be hit.
        if (tab->myLoadItemId != ColumnWin::SOUND_LIST) {
            tab->initColumnWin(ColumnWin::SOUND_LIST);
            m_app->clock().advance(ColumnWin::SWITCH_MS + 20);
        }
        m_app->click(row->playBt);
    }

    int requestsFor(const QString& script) const
    {
        int n = 0;
        for (const ScriptedHttpServer::Request& request : m_scripted.received())
            n += request.path() == script;
        return n;
    }

    void stroke(TouchArea* area, int ms, QPointF travel)
    {
        ::stroke(*m_app, area->mapToScreen(area->localBounds().center()), travel, ms);
    }

    ScriptedHttpServer m_scripted;
    std::unique_ptr<AppFixture> m_app;
    std::unique_ptr<DataServerProcess> m_server;
    std::unique_ptr<FakeVoiceDevices> m_devices;
    ServiceSlot<VoiceDevices>::Installed m_devicesInstalled;
};

QTEST_MAIN(TestColumn)
#include "tst_column.moc"
