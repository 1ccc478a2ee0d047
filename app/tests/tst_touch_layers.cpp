#include "AppFixture.h"
#include "AppSteps.h"

#include "display/Frames.h"
#include "main/MainForm.h"
#include "static/GlobalConstant.h"
#include "static/TimePicker.h"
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

} // namespace

Q_DECLARE_METATYPE(Opener)

// Every window shown over the main frame takes the taps that land on its blank
// parts: the tab bar under it keeps its page and the window stays open, at one
// tap and at two in a row.
class TestTouchLayers : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_app = std::make_unique<AppFixture>();
        MainForm::footerFactory = [] { return new FooterWin(); };
        buildMainFrame();
        m_app->clock().advance(ManualScheduler::FRAME_MS);
    }

    void cleanup()
    {
        if (GlobalConstant::myMainForm)
            GlobalConstant::myMainForm->removeFromParent();
        if (GlobalConstant::myTopmostMc)
            GlobalConstant::myTopmostMc->removeFromParent();
        MainForm::footerFactory = {};
        endWaitingRequests(*m_app);
        AppFixture::flushDeletes();
        m_app.reset();
    }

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

private:
    std::unique_ptr<AppFixture> m_app;
};

QTEST_MAIN(TestTouchLayers)
#include "tst_touch_layers.moc"
