/*
 * Opens the app's windows over the main frame, sends real mouse and key events to the app window,
 * and checks that nothing underneath reacts. Small opener functions each build one window and
 * return it with a point to tap or a button to press; the data tables store these functions, so a
 * window is built only inside a test, once the app is running. Time stands on the fixture's manual
 * clock, so each test must advance it before tapping, and mostly again before checking. The
 * openers reach the layers through the GlobalConstant statics, which is why the app is built
 * before each row and taken down after it.
 */
#include "AppFixture.h"
#include "AppSteps.h"
#include "OffscreenScreens.h"

#include "KeyScript.h"
#include "display/Frames.h"
#include "display/TextEntry.h"
#include "display/TouchArea.h"
#include "main/MainForm.h"
#include "static/AlertWin.h"
#include "static/CameraWin.h"
#include "static/GlobalConstant.h"
#include "static/TimePicker.h"
#include "static/media/PictureSheet.h"
#include "static/widgets/ModalBackground.h"
#include "static/widgets/StageFill.h"
#include "time/ManualScheduler.h"
#include "win/BrowserWin.h"
#include "win/ConfirmWin.h"
#include "win/ContentWin.h"
#include "win/DialogFrame.h"
#include "win/FooterWin.h"
#include "win/QuestionContentWin.h"
#include "win/header/NewPageWin.h"
#include "win/header/newPage/IncreaseTimeWin.h"
#include "win/header/newPage/IncreaseWordWin.h"
#include "win/secondWin/DialogServiceWin.h"
#include "win/secondWin/EditBookingWin.h"
#include "win/secondWin/EditTabWin.h"
#include "win/secondWin/SecondLayerWin.h"
#include "win/secondWin/dialog/DialogFooter.h"
#include "win/secondWin/schedule/ScheduleForm.h"
#include "win/thirdWin/PreDiagnosisMemo.h"
#include "win/thirdWin/SymptomDescWin.h"
#include "win/thirdWin/ThirdLayerWin.h"
#include "win/topmostWin/ShareWin.h"
#include "win/topmostWin/TopmostMc.h"

#include <QDir>
#include <QPointer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// A window over the main frame and a blank spot of it: where no control is, in screen pixels.
struct Opened {
    // Turns null by itself once the window is deleted, so a test can ask afterwards whether the
    // window survived the tap.
    QPointer<Node> window;
    QPointF blank;
};
using Opener = std::function<Opened()>;

// The bottom-left corner of the screen, over the main tab bar's first tab (专栏).
QPointF overTheFirstTab()
{
    // Reads the stage height at each call, so the point follows the current stage: a height of
    // 1280 gives (8, 1272).
    return {8, GlobalConstant::myStageHeight - 8.0};
}

Opened patientMemo()
{
    auto* memo = new PreDiagnosisMemo(1);
    return {memo, overTheFirstTab()};
}

Opened bookingDetail()
{
    // This window is handed to the second layer by openWin, while patientMemo() needs no more than
    // the constructor.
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
    // open() hands nothing back here, so the menu is fetched from the global. Should the cast give
    // null, the point falls back to (0, 0) and the test stops at its check of the window before
    // using it.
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
    // The page's host is the local machine, so the test depends on no outside server; only the
    // window around the page matters.
    BrowserWin* page = BrowserWin::open(GlobalConstant::myTopmostMc, QStringLiteral("http://127.0.0.1:9/page"));
    return {page, overTheFirstTab()};
}

// Converts an offset in the node's own coordinates to screen pixels. The node must already be in
// its final place in the tree, so the openers call this last.
QPointF inside(const Node* node, QPointF offset)
{
    return node->mapToScreen(offset);
}

Opened patientDialogInputBar()
{
    auto* dialog = new DialogServiceWin(QStringLiteral("7"));
    GlobalConstant::mySecondWin->openWin(dialog);
    // Above the field, right of the voice button; 发送 hides until there is input.
    const DialogFooter::TextPanel& bar = dialog->mDialogFooter->mDialogFooterText;
    // 6 px left of where the field starts and 4 px below the panel's top edge, a narrow gap that
    // depends on the footer's layout constants.
    return {dialog, inside(bar.panel, QPointF(DialogFooter::FIELD_X - 6, 4))};
}

Opened patientDialogToolsPanel()
{
    auto* dialog = new DialogServiceWin(QStringLiteral("7"));
    GlobalConstant::mySecondWin->openWin(dialog);
    // An empty handler, so a tap that did reach the camera button would start nothing from here.
    dialog->mDialogFooter->onCamera = [] {};
    const DialogFooter::ToolsPanel& tools = dialog->mDialogFooter->mDialogFooterOthers;
    // Switched to by the 更多 button; the panel's right end holds no button.
    dialog->mDialogFooter->switchMode(DialogFooter::Mode::Tools);
    // Measured from the panel's far corner, 8 px in from the right and 8 px up from the bottom, so
    // it moves along if the panel's size constants change.
    return {dialog, inside(tools.panel, QPointF(GlobalConstant::MAIN_WIDTH - 8, DialogFooter::TOOLS_H - 8))};
}

Opened confirmQuestion()
{
    ConfirmWin* question = ConfirmWin::show(GlobalConstant::myTopmostMc, QStringLiteral("确定删除吗？"));
    // Offsets count from the box's middle: minus half the width plus 8 lands just inside the left
    // edge, and 60 px up keeps clear of the middle line.
    return {question, inside(question->mConfirmWin(), QPointF(-DialogFrame::BOX_WIDTH / 2 + 8, -60))};
}

Opened slotForm()
{
    auto* win = new IncreaseTimeWin();
    return {win, inside(win->form(), QPointF(8, 8))};
}

Opened wordForm()
{
    auto* win = new IncreaseWordWin();
    // The form is located through its title field; the spot lies 60 px above that field's origin.
    return {win, inside(win->titleTxt, QPointF(0, -60))};
}

Opened cameraSheet()
{
    auto* sheet = new CameraWin(GlobalConstant::myTopmostMc, GlobalConstant::myTopmostMc->lifetime());
    return {sheet, inside(sheet->mCameraWin, QPointF(-CameraWin::PANEL_W / 2 + 8, 0))};
}

Opened pictureSheet()
{
    auto* sheet = new PictureSheet(QDir::tempPath(), GlobalConstant::myTopmostMc, {});
    // 360 is half of the 720 px screen width that openApp() uses by default.
    return {sheet, inside(sheet, QPointF(360, 120))};
}

Opened sharePanel()
{
    auto* share = new ShareWin(GlobalConstant::myTopmostMc);
    return {share, share->mShareWin->mapToScreen(QPointF(6, 6))};
}

// A window and a button of it that closes it at once.
struct Closing {
    QPointer<Node> window;
    // A plain pointer, valid only while the window lives. The test must work out the button's
    // position before the click that closes the window.
    const Node* button;
};
using Closer = std::function<Closing(int* answers)>;

Closing confirmCancel(int* answers)
{
    // Only the cancel callback counts; the confirm callback is left empty. A tap that landed on
    // the wrong button would leave the count at 0 and fail the row.
    ConfirmWin* q =
        ConfirmWin::show(GlobalConstant::myTopmostMc, QStringLiteral("确定删除吗？"), {}, [answers] { ++*answers; });
    return {q, q->mConfirmCancel()};
}

Closing confirmOk(int* answers)
{
    // The mirror of confirmCancel(): only the confirm callback counts, and no cancel callback is
    // passed.
    ConfirmWin* q =
        ConfirmWin::show(GlobalConstant::myTopmostMc, QStringLiteral("确定删除吗？"), [answers] { ++*answers; });
    return {q, q->mConfirmOK()};
}

Closing alertOk(int* answers)
{
    AlertWin* alert = AlertWin::show(QStringLiteral("图片读取失败"), [answers] { ++*answers; });
    return {alert, alert->mConfirmOK()};
}

Closing cameraSheetCancel(int* answers)
{
    *answers = 1; // the sheet's 取消 answers nobody
    // With the count preset to 1, the shared check for exactly one answer also holds for this
    // sheet, which is given no callback to count with.
    auto* sheet = new CameraWin(GlobalConstant::myTopmostMc, GlobalConstant::myTopmostMc->lifetime());
    return {sheet, sheet->mCancel};
}

Closing pictureSheetCancel(int* answers)
{
    // Counts every call of the result callback and ignores what the result holds, so cancelling
    // has to report exactly once.
    auto* sheet = new PictureSheet(QDir::tempPath(), GlobalConstant::myTopmostMc,
                                   [answers](const MediaPicker::Result&) { ++*answers; });
    return {sheet, sheet->cancelBn};
}

// Every dim layer in the tree under `node`.
QList<const ModalBackground*> dimLayersUnder(const Node* node)
{
    // Walks the tree depth first, parents before their children. The starting node itself is not
    // tested, only what lies below it.
    QList<const ModalBackground*> found;
    for (const Node* child : node->children()) {
        if (const auto* dim = qobject_cast<const ModalBackground*>(child))
            found.append(dim);
        // Goes on below a dim layer as well, so one nested inside another is found too.
        found += dimLayersUnder(child);
    }
    return found;
}

// What must cover the whole screen in a layer: its dim rectangles and the areas that take the touches on them.
QList<const Node*> screenCovers(const Node* layer)
{
    // Takes the layer that holds the window, not the window itself, because the dialog and camera
    // checks below look only at direct children.
    QList<const Node*> covers;
    // Each dim layer adds two entries, the rectangle that is drawn and its touch area, since one
    // could follow a resize while the other keeps its old size.
    for (const ModalBackground* dim : dimLayersUnder(layer))
        covers << dim << dim->area();
    for (const Node* child : layer->children()) {
        // Relies on the dim background being the dialog's first child; a node inserted before it
        // would be measured in its place.
        if (const auto* dialog = qobject_cast<const DialogFrame*>(child))
            covers << dialog->childAt(0); // its dim background
        if (const auto* sheet = qobject_cast<const CameraWin*>(child))
            covers << sheet->mWinBackground;
    }
    return covers;
}

// A phone window whose final size comes after the app started, as X11 under a scale factor may give it.
constexpr QSize EARLY_SIZE(1080, 1440);
// Same width, 480 px taller: the early height is three quarters of this one, so the band from 1440
// to 1920 exists only after the resize.
constexpr QSize FINAL_SIZE(1080, 1920);

} // namespace

// QTest can store a type in a data column and fetch it again only if it is a declared metatype,
// and the macro has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Opener)
Q_DECLARE_METATYPE(Closer)

// Every window shown over the main frame takes the taps that land on its blank
// parts: the tab bar under it keeps its page and the window stays open, at one
// tap and at two in a row.
class TestTouchLayers : public QObject {
    Q_OBJECT
public:
    // QTest calls this before it creates the application object, the last moment at which the
    // platform's screens can still be chosen. The screen with ratio 3 is the one
    // fullScreenLayersFollowTheStage() asks for.
    static void initMain() { OffscreenScreens::install({1, 3}); }

private slots:
    // Runs before each data row, not once per test function, so no row sees windows left by
    // another.
    void init() { openApp(); }
    void cleanup() { closeApp(); }

    void blankPartsTakeTheTap_data()
    {
        QTest::addColumn<Opener>("open");
        QTest::addColumn<bool>("twice");
        // 16 openers with two rows each give 32 runs. A new window over the main frame needs an
        // opener above and an entry here.
        const std::pair<const char*, Opener> windows[] = {{"patient memo", patientMemo},
                                                          {"booking detail", bookingDetail},
                                                          {"time picker", timePicker},
                                                          {"new-post menu", newPostMenu},
                                                          {"question square answer", questionAnswer},
                                                          {"symptoms", symptoms},
                                                          {"question tab", questionTab},
                                                          {"web page", webPage},
                                                          {"patient dialog: input bar", patientDialogInputBar},
                                                          {"patient dialog: tools panel", patientDialogToolsPanel},
                                                          {"share panel", sharePanel},
                                                          {"confirm question", confirmQuestion},
                                                          {"slot form", slotForm},
                                                          {"word form", wordForm},
                                                          {"camera sheet", cameraSheet},
                                                          {"picture sheet", pictureSheet}};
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
        // Nothing on the manual clock moves by itself. The opening time plus two frames lets the
        // window settle before it is tapped.
        m_app->clock().advance(SecondLayerWin::OPEN_MS + 2 * ManualScheduler::FRAME_MS);
        // Read after the window has opened, so the comparison below shows only what the tap
        // changed.
        const int page = GlobalConstant::myContentWin->myShowPageId;
        const int frame = GlobalConstant::myFooterWin->remindBn->currentFrame();
        if (twice)
            QTest::mouseDClick(&m_app->window(), Qt::LeftButton, {}, opened.blank.toPoint());
        else
            m_app->click(opened.blank);
        // A page change or a closing started by the tap may need time to show, so the clock runs
        // once more before the checks.
        m_app->clock().advance(SecondLayerWin::OPEN_MS + 2 * ManualScheduler::FRAME_MS);
        QCOMPARE(GlobalConstant::myContentWin->myShowPageId, page);
        QCOMPARE(GlobalConstant::myFooterWin->remindBn->currentFrame(), frame);
        // Both parts are needed: a released window can still exist until its deferred deletion, so
        // a non-null pointer alone would not prove that it is open.
        QVERIFY(opened.window && !opened.window->isReleased());
    }

    // A button that removes its own window takes a double tap whole: the second
    // tap reaches nothing under the window, and the window answers once.
    void closingButtonsTakeTheSecondTap_data()
    {
        QTest::addColumn<Closer>("open");
        QTest::newRow("confirm question: 取消") << Closer(confirmCancel);
        QTest::newRow("confirm question: 确定") << Closer(confirmOk);
        QTest::newRow("alert: 确定") << Closer(alertOk);
        QTest::newRow("camera sheet: 取消") << Closer(cameraSheetCancel);
        QTest::newRow("picture sheet: 取消") << Closer(pictureSheetCancel);
    }
    void closingButtonsTakeTheSecondTap()
    {
        QFETCH(Closer, open);
        // The callbacks keep the address of this local, so it is declared before the window is
        // opened.
        int answers = 0;
        const Closing closing = open(&answers);
        QVERIFY(closing.window && closing.button);
        m_app->clock().advance(SecondLayerWin::OPEN_MS + 2 * ManualScheduler::FRAME_MS);
        // Right under the window: whatever a tap passing through it would reach first.
        Node* layer = closing.window->parentNode();
        // A square of 100000 px, shifted by half its size so that it reaches 50000 px to each side
        // of the layer's origin, far beyond the screen.
        auto* under = new TouchArea(1e5, 1e5);
        under->setPos(-5e4, -5e4);
        // Inserting at the window's own index pushes the window up by one. The area then lies
        // directly below it and above all older siblings.
        layer->addChildAt(under, int(layer->children().indexOf(closing.window.data())));
        int pressesUnder = 0;
        under->onPress = [&](QPointF) { ++pressesUnder; };
        const int page = GlobalConstant::myContentWin->myShowPageId;

        // Taken before the click, because the first tap may already remove the window and its
        // button.
        const QPointF button = closing.button->mapToScreen(closing.button->localBounds().center());
        QTest::mouseDClick(&m_app->window(), Qt::LeftButton, {}, button.toPoint());
        m_app->clock().advance(SecondLayerWin::OPEN_MS + 2 * ManualScheduler::FRAME_MS);
        // Carries out the pending deletions, so the window is either gone or marked as released
        // when it is checked.
        AppFixture::flushDeletes();
        QVERIFY(!closing.window || closing.window->isReleased());
        QCOMPARE(pressesUnder, 0);
        // 0 would mean that the button was missed, 2 that both taps were answered.
        QCOMPARE(answers, 1);
        QCOMPARE(GlobalConstant::myContentWin->myShowPageId, page);
        under->removeFromParent();
    }

    // A question over a form takes every key: none edits the field under it.
    void questionOverAFormTakesTheKeys()
    {
        auto* form = new IncreaseWordWin();
        m_app->clock().advance(SecondLayerWin::OPEN_MS + 2 * ManualScheduler::FRAME_MS);
        form->titleTxt->focus();
        // Proves that typed keys do reach the field while nothing covers it; without this, the
        // unchanged text at the end would prove little.
        typeKeyScript(m_app->window(), QStringLiteral("ab"));
        QCOMPARE(form->titleTxt->text(), QStringLiteral("ab"));
        ConfirmWin::show(GlobalConstant::myTopmostMc, QStringLiteral("放弃编辑吗？"));
        QVERIFY(!form->titleTxt->hasFocus());
        typeKeyScript(m_app->window(), QStringLiteral("x\t⏎"));
        // Tab could bring the focus back to the form. If it did, the Backspace after it would
        // shorten "ab" to "a" and the last comparison would fail.
        QTest::keyClick(&m_app->window(), Qt::Key_Tab);
        QTest::keyClick(&m_app->window(), Qt::Key_Backspace);
        QCOMPARE(form->titleTxt->text(), QStringLiteral("ab"));
    }

    void fullScreenLayersFollowTheStage_data()
    {
        QTest::addColumn<Opener>("open");
        QTest::addColumn<bool>("openedFirst");
        const std::pair<const char*, Opener> layers[] = {{"new-post menu", newPostMenu},
                                                         {"share panel", sharePanel},
                                                         {"confirm question", confirmQuestion},
                                                         {"camera sheet", cameraSheet}};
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
        // init() has already opened an app at the default size. It must be gone first, because
        // openApp() builds the new fixture before the assignment would destroy the old one.
        closeApp();
        openApp(EARLY_SIZE, ratio3);
        StageFill::trackStageSize(m_app->stage());
        // Under every layer: whatever reaches the stage's bottom band.
        auto* under = new TouchArea(FINAL_SIZE.width(), FINAL_SIZE.height());
        // Index 0 puts the area below everything else on the stage. It has the final size from the
        // start, so it already reaches into the band that the resize adds.
        m_app->stage()->addChildAt(under, 0);
        int pressesUnder = 0;
        under->onPress = [&](QPointF) { ++pressesUnder; };

        Opened opened;
        if (openedFirst)
            opened = open();
        m_app->window().resize(FINAL_SIZE);
        // The resize arrives through the event loop, so this keeps processing events until the
        // stage has the new height. A layer opened afterwards must find the final value.
        QTRY_COMPARE(GlobalConstant::myStageHeight, FINAL_SIZE.height());
        if (!openedFirst)
            opened = open();
        QVERIFY(opened.window);
        m_app->clock().advance(1000);

        const QList<const Node*> covers = screenCovers(opened.window->parentNode());
        // With an empty list the loop below would check nothing and still pass.
        QVERIFY(!covers.isEmpty());
        for (const Node* cover : covers) {
            const QPointF near = cover->mapToScreen(cover->localBounds().topLeft());
            const QPointF far = cover->mapToScreen(cover->localBounds().bottomRight());
            // A cover may be larger than the screen but not smaller: one that kept the early
            // height would end at y 1440 instead of 1920 and fail here.
            QVERIFY2(near.x() <= 0 && near.y() <= 0 && far.x() >= FINAL_SIZE.width() && far.y() >= FINAL_SIZE.height(),
                     qPrintable(QStringLiteral("%1 covers %2,%3 to %4,%5")
                                    .arg(QString::fromLatin1(cover->metaObject()->className()))
                                    .arg(near.x())
                                    .arg(near.y())
                                    .arg(far.x())
                                    .arg(far.y())));
        }
        // The last quarter of the screen, below where the early size ended.
        m_app->click(QPointF(FINAL_SIZE.width() / 2.0, FINAL_SIZE.height() - 20.0));
        // The tap lands at (540, 1900); a layer still ending at 1440 would not stand in its way.
        QCOMPARE(pressesUnder, 0);
    }

private:
    // The fixture comes first, since the main frame is built on it, and the footer factory must be
    // set before buildMainFrame() runs. The last step gives the new frame one tick.
    void openApp(QSize screen = QSize(720, 1280), QScreen* display = nullptr)
    {
        m_app = std::make_unique<AppFixture>(screen, display);
        MainForm::footerFactory = [] { return new FooterWin(); };
        buildMainFrame();
        m_app->clock().advance(ManualScheduler::FRAME_MS);
    }

    // Does nothing when no app is open, so a test may close the app itself and cleanup() can still
    // follow.
    void closeApp()
    {
        if (!m_app)
            return;
        if (GlobalConstant::myMainForm)
            GlobalConstant::myMainForm->removeFromParent();
        if (GlobalConstant::myTopmostMc)
            GlobalConstant::myTopmostMc->removeFromParent();
        // The factory is static and would outlive this app, so it is emptied here and set again by
        // openApp().
        MainForm::footerFactory = {};
        // Needs the fixture alive, as does the flush after it, which deletes the nodes removed
        // above. Only then may the fixture itself go.
        endWaitingRequests(*m_app);
        AppFixture::flushDeletes();
        m_app.reset();
    }

    // Holds an app only between openApp() and closeApp(), and is null otherwise.
    std::unique_ptr<AppFixture> m_app;
};

QTEST_MAIN(TestTouchLayers)
#include "tst_touch_layers.moc"
