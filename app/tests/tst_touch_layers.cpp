#include "AppFixture.h"
#include "AppSteps.h"
#include "OffscreenScreens.h"

#include "display/Frames.h"
#include "display/TouchArea.h"
#include "main/MainForm.h"
#include "static/GlobalConstant.h"
#include "static/TimePicker.h"
#include "static/widgets/ModalBackground.h"
#include "static/widgets/StageFill.h"
#include "time/ManualScheduler.h"
#include "win/BrowserWin.h"
#include "win/ContentWin.h"
#include "win/FooterWin.h"
#include "win/QuestionContentWin.h"
#include "win/header/NewPageWin.h"
#include "win/secondWin/EditBookingWin.h"
#include "win/secondWin/EditTabWin.h"
#include "win/secondWin/SecondLayerWin.h"
#include "win/thirdWin/PreDiagnosisMemo.h"
#include "win/thirdWin/SymptomDescWin.h"
#include "win/thirdWin/ThirdLayerWin.h"
#include "win/topmostWin/ShareWin.h"
#include "win/topmostWin/TopmostMc.h"

#include <QPointer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// A window over the main frame and a blank spot of it: where no control is, in screen pixels.
struct Opened {
    QPointer<Node> window;
    QPointF blank;
};
using Opener = std::function<Opened()>;

// The bottom-left corner of the screen, over the main tab bar's first tab (专栏).
QPointF overTheFirstTab()
{
    return {8, GlobalConstant::myStageHeight - 8.0};
}

Opened patientMemo()
{
    auto* memo = new PreDiagnosisMemo(1);
    return {memo, overTheFirstTab()};
}

Opened bookingDetail()
{
    auto* detail = new EditBookingWin(1);
    GlobalConstant::mySecondWin->openWin(detail);
    return {detail, overTheFirstTab()};
}

Opened timePicker()
{
    auto* picker = new TimePicker(GlobalConstant::myTopmostMc, 9, 30);
    // The panel's left margin, beside the hour wheel.
    return {picker, picker->mapToScreen(QPointF(-TimePicker::PANEL_WIDTH / 2 + 6, 0))};
}

Opened newPostMenu()
{
    NewPageWin::open();
    auto* menu = qobject_cast<NewPageWin*>(GlobalConstant::myNewPageWin.data());
    // The panel's top-left corner, beside its title.
    return {menu, menu ? menu->allBn->mapToScreen(QPointF(6, 6)) : QPointF()};
}

Opened questionAnswer()
{
    auto* question = new QuestionContentWin(GlobalConstant::myTopmostMc, 1);
    return {question, overTheFirstTab()};
}

Opened symptoms()
{
    auto* desc = new SymptomDescWin(1);
    return {desc, overTheFirstTab()};
}

Opened questionTab()
{
    auto* tab = new EditTabWin(1);
    return {tab, overTheFirstTab()};
}

Opened webPage()
{
    BrowserWin* page = BrowserWin::open(GlobalConstant::myTopmostMc, QStringLiteral("http://127.0.0.1:9/page"));
    return {page, overTheFirstTab()};
}

Opened sharePanel()
{
    auto* share = new ShareWin(GlobalConstant::myTopmostMc);
    return {share, share->mShareWin->mapToScreen(QPointF(6, 6))};
}

// Every dim layer in the tree under `node`.
QList<const ModalBackground*> dimLayersUnder(const Node* node)
{
    QList<const ModalBackground*> found;
    for (const Node* child : node->children()) {
        if (const auto* dim = qobject_cast<const ModalBackground*>(child))
            found.append(dim);
        found += dimLayersUnder(child);
    }
    return found;
}

// A phone window whose final size comes after the app started, as X11 under a scale factor may give it.
constexpr QSize EARLY_SIZE(1080, 1440);
constexpr QSize FINAL_SIZE(1080, 1920);

} // namespace

Q_DECLARE_METATYPE(Opener)

// Every window shown over the main frame takes the taps that land on its blank
// parts: the tab bar under it keeps its page and the window stays open, at one
// tap and at two in a row.
class TestTouchLayers : public QObject {
    Q_OBJECT
public:
    static void initMain() { OffscreenScreens::install({1, 3}); }

private slots:
    void init() { openApp(); }
    void cleanup() { closeApp(); }

    void blankPartsTakeTheTap_data()
    {
        QTest::addColumn<Opener>("open");
        QTest::addColumn<bool>("twice");
        const std::pair<const char*, Opener> windows[] = {{"patient memo", patientMemo},
                                                          {"booking detail", bookingDetail},
                                                          {"time picker", timePicker},
                                                          {"new-post menu", newPostMenu},
                                                          {"question square answer", questionAnswer},
                                                          {"symptoms", symptoms},
                                                          {"question tab", questionTab},
                                                          {"web page", webPage}};
        for (const auto& [name, open] : windows) {
            QTest::addRow("%s, a tap", name) << open << false;
            QTest::addRow("%s, a double tap", name) << open << true;
        }
    }
    void blankPartsTakeTheTap()
    {
        QFETCH(Opener, open);
        QFETCH(bool, twice);
        const Opened opened = open();
        QVERIFY(opened.window);
        m_app->clock().advance(SecondLayerWin::OPEN_MS + 2 * ManualScheduler::FRAME_MS);
        const int page = GlobalConstant::myContentWin->myShowPageId;
        const int frame = GlobalConstant::myFooterWin->remindBn->currentFrame();
        if (twice)
            QTest::mouseDClick(&m_app->window(), Qt::LeftButton, {}, opened.blank.toPoint());
        else
            m_app->click(opened.blank);
        m_app->clock().advance(SecondLayerWin::OPEN_MS + 2 * ManualScheduler::FRAME_MS);
        QCOMPARE(GlobalConstant::myContentWin->myShowPageId, page);
        QCOMPARE(GlobalConstant::myFooterWin->remindBn->currentFrame(), frame);
        QVERIFY(opened.window && !opened.window->isReleased());
    }

    void fullScreenLayersFollowTheStage_data()
    {
        QTest::addColumn<Opener>("open");
        QTest::addColumn<bool>("openedFirst");
        const std::pair<const char*, Opener> layers[] = {{"new-post menu", newPostMenu}, {"share panel", sharePanel}};
        for (const auto& [name, open] : layers) {
            QTest::addRow("%s, opened before the final size", name) << open << true;
            QTest::addRow("%s, opened after it", name) << open << false;
        }
    }
    void fullScreenLayersFollowTheStage()
    {
        QFETCH(Opener, open);
        QFETCH(bool, openedFirst);
        QScreen* ratio3 = OffscreenScreens::withRatio(3);
        if (!ratio3)
            QSKIP("needs the offscreen platform's screens");
        closeApp();
        openApp(EARLY_SIZE, ratio3);
        StageFill::trackStageSize(m_app->stage());
        // Under every layer: whatever reaches the stage's bottom band.
        auto* under = new TouchArea(FINAL_SIZE.width(), FINAL_SIZE.height());
        m_app->stage()->addChildAt(under, 0);
        int pressesUnder = 0;
        under->onPress = [&](QPointF) { ++pressesUnder; };

        Opened opened;
        if (openedFirst)
            opened = open();
        m_app->window().resize(FINAL_SIZE);
        QTRY_COMPARE(GlobalConstant::myStageHeight, FINAL_SIZE.height());
        if (!openedFirst)
            opened = open();
        QVERIFY(opened.window);
        m_app->clock().advance(1000);

        const QList<const ModalBackground*> dims = dimLayersUnder(opened.window->parentNode());
        QVERIFY(!dims.isEmpty());
        for (const ModalBackground* dim : dims) {
            const QPointF far = dim->mapToScreen(dim->localBounds().bottomRight());
            QVERIFY2(far.x() >= FINAL_SIZE.width() && far.y() >= FINAL_SIZE.height(),
                     qPrintable(QStringLiteral("the dim layer ends at %1,%2").arg(far.x()).arg(far.y())));
            const QPointF areaFar = dim->area()->mapToScreen(dim->area()->localBounds().bottomRight());
            QVERIFY(areaFar.x() >= FINAL_SIZE.width() && areaFar.y() >= FINAL_SIZE.height());
        }
        // The last quarter of the screen, below where the early size ended.
        m_app->click(QPointF(FINAL_SIZE.width() / 2.0, FINAL_SIZE.height() - 20.0));
        QCOMPARE(pressesUnder, 0);
        QVERIFY(opened.window && !opened.window->isReleased());
    }

private:
    void openApp(QSize screen = QSize(720, 1280), QScreen* display = nullptr)
    {
        m_app = std::make_unique<AppFixture>(screen, display);
        MainForm::footerFactory = [] { return new FooterWin(); };
        buildMainFrame();
        m_app->clock().advance(ManualScheduler::FRAME_MS);
    }

    void closeApp()
    {
        if (!m_app)
            return;
        if (GlobalConstant::myMainForm)
            GlobalConstant::myMainForm->removeFromParent();
        if (GlobalConstant::myTopmostMc)
            GlobalConstant::myTopmostMc->removeFromParent();
        MainForm::footerFactory = {};
        endWaitingRequests(*m_app);
        AppFixture::flushDeletes();
        m_app.reset();
    }

    std::unique_ptr<AppFixture> m_app;
};

QTEST_MAIN(TestTouchLayers)
#include "tst_touch_layers.moc"
