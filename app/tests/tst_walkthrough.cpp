/*
 * Drives the whole app against a running data server, from the bookings and the schedule through a
 * patient's dialog, questions and posts to signing out. One server process serves the whole class,
 * while each test starts its own app on it and stops it at the end. Taps go through the fixture,
 * and time in the app moves only when a test advances the manual clock, which is how slides,
 * toasts and polls run their course. Answers from the server take real time, so steps that need
 * one call settled() or waitFor() and then advance the clock again for whatever the answer set in
 * motion. Screenshots are saved along the way.
 */
#include "AppFixture.h"
#include "AppSteps.h"
#include "DataServerProcess.h"
#include "FakeMediaPicker.h"
#include "FakeSoftKeyboard.h"
#include "FakeVoiceDevices.h"
#include "FaultCheck.h"
#include "FixedSizeMp3Encoder.h"
#include "JoinedApp.h"
#include "OffscreenScreens.h"
#include "RecordingWebView.h"
#include "TimedStreamPlayer.h"
#include "TimedWavPlayer.h"
#include "WavFileMicrophone.h"

#include "Main.h"
#include "RecordingWebViewFactory.h"
#include "display/Frames.h"
#include "display/Label.h"
#include "display/Picture.h"
#include "display/Rect.h"
#include "display/TextEntry.h"
#include "display/TouchArea.h"
#include "login/LoginWin.h"
#include "login/RememberedSignIn.h"
#include "main/BackKeyRules.h"
#include "main/MainForm.h"
#include "main/item/PictureShowWin.h"
#include "main/item/QuestionPictureItem.h"
#include "media/MediaPicker.h"
#include "media/VoiceDevices.h"
#include "static/CameraWin.h"
#include "static/CommonInfoBall.h"
#include "static/DatePickerWin.h"
#include "static/EasingAction.h"
#include "static/GetNetData.h"
#include "static/GlobalConstant.h"
#include "static/TimePicker.h"
#include "static/net/BookingEndpoints.h"
#include "static/pickers/CalendarGrid.h"
#include "static/theme/Theme.h"
#include "static/widgets/ListContent.h"
#include "store/LocalStore.h"
#include "text/SoftKeyboard.h"
#include "win/BrowserWin.h"
#include "win/ConfirmWin.h"
#include "win/ContentWin.h"
#include "win/FooterWin.h"
#include "win/HeaderWin.h"
#include "win/QuestionContentWin.h"
#include "win/content/AllBookingDataList.h"
#include "win/content/BlogDataList.h"
#include "win/content/BookingInfoCell.h"
#include "win/content/ColumnTopBar.h"
#include "win/content/ColumnWin.h"
#include "win/content/DateBar.h"
#include "win/content/MoreSettingsWin.h"
#include "win/content/Pages.h"
#include "win/content/PersonalConsultingCell.h"
#include "win/content/PersonalConsultingList.h"
#include "win/content/PersonalWin.h"
#include "win/content/PostListCell.h"
#include "win/content/QuestionTabCell.h"
#include "win/content/QuestionTabList.h"
#include "win/content/ReplayTopBar.h"
#include "win/content/ReplyWin.h"
#include "win/content/SoundDataCell.h"
#include "win/content/SoundDataList.h"
#include "win/content/UntreatedBookingDataList.h"
#include "win/content/VideoTopBar.h"
#include "win/content/VideoWin.h"
#include "win/header/NewPageWin.h"
#include "win/header/newPage/IncreaseTimeWin.h"
#include "win/header/newPage/WriteBlogWin.h"
#include "win/secondWin/DialogServiceWin.h"
#include "win/secondWin/EditBlogWin.h"
#include "win/secondWin/EditBookingWin.h"
#include "win/secondWin/EditScheduleWin.h"
#include "win/secondWin/EditTabWin.h"
#include "win/secondWin/QuestionContentCell.h"
#include "win/secondWin/SecondLayerWin.h"
#include "win/secondWin/dialog/DialogFooter.h"
#include "win/secondWin/dialog/DialogItem.h"
#include "win/secondWin/post/PostPictureStrip.h"
#include "win/secondWin/schedule/ScheduleForm.h"
#include "win/thirdWin/PreDiagnosisMemo.h"
#include "win/thirdWin/RecordingIndicator.h"
#include "win/thirdWin/SymptomDescWin.h"
#include "win/thirdWin/ThirdLayerWin.h"
#include "win/topmostWin/ShareWin.h"
#include "win/topmostWin/TopmostMc.h"

#include <QDir>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

// A newcomer's first hour on the demo server: the app started as main() starts
// it, signed in with the remembered account, and every step taken with taps
// and drags on the screen.

namespace {

// One step of the manual clock. It is added to the length of an animation so that the frame that
// completes it has run before anything is checked.
constexpr qint64 FRAME = ManualScheduler::FRAME_MS;
// A 0.2 s slide or easing and the frame it ends on, twice over.
constexpr qint64 SLIDE = 2 * (200 + FRAME);
// The patient whose dialog holds 48 messages.
const QString LongDialog = QStringLiteral("1");
const QString HypertensionTab = QStringLiteral("高血压");
// The same question is expected at the start of the app and after a tap on the version button, so
// both checks share the text.
const QString UpdateQuestion = QStringLiteral("发现新版本可以升级，请点击确认下载新版本，或点击取消继续使用");

// A node's bounds need not begin at its own origin, so the middle is taken from the bounds before
// it is mapped to the screen.
QPointF centreOf(const Node* node)
{
    return node->mapToScreen(node->localBounds().center());
}

QString toast()
{
    return FaultCheck::toastText();
}

// When a schedule row's slot begins: the date of the last bar above the row, the time its text starts with.
QDateTime slotStart(const BookingDataList* list, const BookingInfoCell* row)
{
    // Bar and row are compared by their position on the screen because the rows carry only a time;
    // the date is on the bar above them.
    const double rowTop = row->mapToScreen(QPointF(0, 0)).y();
    // Far above any real position, so the first bar at or above the row is accepted.
    double barTop = -1e9;
    QDate date;
    for (const DateBar* bar : list->dateBars()) {
        const double top = bar->mapToScreen(QPointF(0, 0)).y();
        // Keeps the lowest bar that is not below the row, in whatever order the bars come. With
        // bars at 100, 400 and 900 and a row at 520, the one at 400 gives the date.
        if (top <= rowTop && top > barTop) {
            barTop = top;
            date = QDate::fromString(bar->dateTxt->text(), QStringLiteral("yyyy.MM.dd"));
        }
    }
    // The first five characters of the row's text are the starting time as hh:mm; what follows
    // them is ignored.
    return {date, QTime::fromString(row->timeTxt->text().left(5), QStringLiteral("hh:mm"))};
}

int requestsFor(DataServerProcess& server, const QString& script)
{
    int n = 0;
    for (const DataServerProcess::Request& r : server.journal())
        n += r.script() == script;
    return n;
}

// Returns the first direct child of the given kind, without looking deeper. A missing layer and a
// layer without such a child both give null, so tests use it to show that a window is open as well
// as that it has gone.
template <typename Kind> Kind* childOf(const Node* layer)
{
    if (!layer)
        return nullptr;
    for (Node* child : layer->children())
        if (auto* found = qobject_cast<Kind*>(child))
            return found;
    return nullptr;
}

} // namespace

// The tests share m_server but not the app: init() and cleanup() put a fresh JoinedApp around each
// one. A test that changes a setting on the server has to set it back, as personalCentre() does
// with the versions.
class TestWalkthrough : public QObject {
    Q_OBJECT
public:
    // QtTest calls this before it creates the application object, which is the time to settle the
    // screens. It asks for the pixel ratios 1 and 3; largeScreen() looks for the second.
    static void initMain() { OffscreenScreens::install({1, 3}); }

private slots:
    void initTestCase()
    {
        // The server keeps real time and the phone starts on it: messages sent a second
        // apart carry times a second apart, as on a phone in a doctor's hand.
        m_server = std::make_unique<DataServerProcess>();
        // If the server does not start, QtTest runs none of the tests, and the server's own
        // message says why.
        QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
    }

    void init()
    {
        // The screenshot numbers begin again for each test; startApp() already takes the first
        // one.
        m_shots = 0;
        startApp(QSize(720, 1280), nullptr);
    }

    // Runs after a failed test too, so the next one never meets an app left over from it.
    void cleanup() { stopApp(); }

    // 视频预约: both lists, a booking's detail, its symptoms and a picture, the memo.
    void bookings()
    {
        VideoWin* tab = openVideoTab();
        QVERIFY(tab);
        shot("bookings-untreated");
        m_f->click(tab->topBar()->allBookingBn);
        // The lists slide into place; the extra frame lets the slide finish before the shown list
        // is checked.
        m_f->clock().advance(VideoWin::SWITCH_MS + FRAME);
        QCOMPARE(tab->shownList(), VideoWin::SCHEDULE_LIST);
        shot("bookings-all");
        m_f->click(tab->topBar()->pendingBookingBn);
        m_f->clock().advance(VideoWin::SWITCH_MS + FRAME);
        QCOMPARE(tab->shownList(), VideoWin::UNTREATED_LIST);

        // The booking is looked up on the server, so the test does not depend on a certain number
        // or place in the list.
        const qint64 oid = bookingWithPictures();
        QVERIFY2(oid > 0, "the demo has a booking with pictures");
        BookingInfoCell* row = nullptr;
        for (BookingInfoCell* r : tab->untreatedList()->rows())
            if (r->bookingId() == oid)
                row = r;
        QVERIFY(row);
        m_f->click(row->editBooking);
        m_f->clock().advance(SecondLayerWin::OPEN_MS + FRAME);
        // The detail is filled from the server's answer, so its fields can be read only after the
        // requests have settled.
        QVERIFY(AppFixture::settled());
        auto* detail = qobject_cast<EditBookingWin*>(GlobalConstant::myEditBookingWin.data());
        QVERIFY(detail);
        // The window has slid in completely.
        QCOMPARE(detail->x(), 0.0);
        QVERIFY(!detail->dayTxt->text().isEmpty());
        shot("booking-detail");

        m_f->click(detail->diseaseBn);
        QVERIFY(AppFixture::settled());
        m_f->clock().advance(SLIDE);
        auto* symptoms = childOf<SymptomDescWin>(GlobalConstant::myThirdWin);
        QVERIFY(symptoms);
        QVERIFY(!symptoms->pictureUrls().isEmpty());
        // The condition is never true, so this is simply a wait of 300 ms in real time with the
        // event loop running. Its result is not used.
        AppFixture::waitFor([] { return false; }, 300); // the thumbnails load
        shot("symptoms");
        m_f->click(symptoms->mPictureList->childAt(0));
        m_f->clock().advance(SLIDE);
        // The viewer may be deleted when it closes. The guarded pointer then turns null, and the
        // check after the back key accepts that as well as a viewer that is only released.
        QPointer<PictureShowWin> viewer = childOf<PictureShowWin>(GlobalConstant::myThirdWin);
        QVERIFY(viewer);
        AppFixture::waitFor([] { return false; }, 300);
        shot("symptoms-viewer");
        // The back key closes the viewer alone, then the symptoms, then the detail.
        BackKeyRules::apply();
        m_f->clock().advance(SLIDE);
        QVERIFY(!viewer || viewer->isReleased());
        QVERIFY(childOf<SymptomDescWin>(GlobalConstant::myThirdWin));
        // Each press of the back key closes one window, the topmost, and leaves those beneath it
        // open.
        BackKeyRules::apply();
        m_f->clock().advance(SLIDE);
        QVERIFY(!childOf<SymptomDescWin>(GlobalConstant::myThirdWin));
        QVERIFY(GlobalConstant::myEditBookingWin);

        // The history page opens in the browser window above everything; the back key closes it.
        m_f->click(detail->notesBn);
        m_f->clock().advance(SLIDE);
        QVERIFY(GlobalConstant::myBrowserWin);
        QCOMPARE(GlobalConstant::myBrowserWin->parentNode(), GlobalConstant::myTopmostMc.data());
        QVERIFY(!m_f->webViews().created().isEmpty());
        QVERIFY(!detail->uid().isEmpty());
        QCOMPARE(m_f->webViews().created().last()->url(), QUrl(detail->historyAddress()));
        // The page has to be that of the patient whose booking is open, so the uid in the address
        // is compared with the detail's.
        QCOMPARE(QUrlQuery(m_f->webViews().created().last()->url()).queryItemValue("uid"), detail->uid());
        shot("booking-history");
        BackKeyRules::apply();
        m_f->clock().advance(SLIDE);
        QVERIFY(!GlobalConstant::myBrowserWin);
        QVERIFY(GlobalConstant::myEditBookingWin);

        // The patient's dialog opens over the detail; the back key returns to the detail.
        m_f->click(detail->sendInfoBn);
        // The time covers the window's opening and the switching of its footer that follows.
        m_f->clock().advance(SecondLayerWin::OPEN_MS + 3 * DialogFooter::SWITCH_MS + 2 * FRAME);
        QVERIFY(GlobalConstant::myDialogWin);
        QCOMPARE(qobject_cast<DialogServiceWin*>(GlobalConstant::myDialogWin.data())->myItemID(), detail->uid());
        QVERIFY(AppFixture::settled());
        BackKeyRules::apply();
        m_f->clock().advance(DialogServiceWin::CLOSE_MS + HeaderWin::CAPTION_MS + 3 * FRAME);
        QVERIFY(!GlobalConstant::myDialogWin);
        QVERIFY(GlobalConstant::myEditBookingWin);
        // Only the detail is left in the second layer; the dialog has been removed from it and not
        // merely hidden.
        QCOMPARE(GlobalConstant::mySecondWin->numChildren(), 1);
        // The header's back button belongs to the detail again.
        QCOMPARE(GlobalConstant::myHeaderWin->popupsWin(), detail);
        // The dialog had taken over the header's back button, so closing it has to hand the button
        // back, active and with its caption in place.
        QVERIFY(GlobalConstant::myHeaderWin->backBn->isActive());
        QCOMPARE(GlobalConstant::myHeaderWin->backTxt->x(), 0.0);
        shot("booking-detail-again");
        // So does the header's back button closing the dialog.
        m_f->click(detail->sendInfoBn);
        m_f->clock().advance(SecondLayerWin::OPEN_MS + 3 * DialogFooter::SWITCH_MS + 2 * FRAME);
        QVERIFY(GlobalConstant::myDialogWin);
        QVERIFY(AppFixture::settled());
        m_f->click(GlobalConstant::myHeaderWin->backBn);
        // The header's button closes the dialog by another path with its own duration, but the
        // state left behind must be the same as after the back key.
        m_f->clock().advance(HeaderWin::CLOSE_MS + HeaderWin::CAPTION_MS + 3 * FRAME);
        QVERIFY(!GlobalConstant::myDialogWin);
        QCOMPARE(GlobalConstant::myHeaderWin->popupsWin(), detail);
        QVERIFY(GlobalConstant::myHeaderWin->backBn->isActive());
        QCOMPARE(GlobalConstant::myHeaderWin->backTxt->x(), 0.0);

        // A memo written here is there when the memo opens again.
        const QString memoText = QStringLiteral("复诊时询问夜间症状");
        m_f->click(detail->memoBn);
        m_f->clock().advance(SLIDE);
        auto* memo = childOf<PreDiagnosisMemo>(GlobalConstant::myThirdWin);
        QVERIFY(memo);
        // The memo is fetched from the server first; typing before it has arrived would be mixed
        // up with the loaded text.
        QVERIFY(AppFixture::waitFor([&] { return memo->isLoaded(); }));
        m_f->click(memo->contentTxt->mapToScreen(QPointF(300, 100)));
        QVERIFY(memo->contentTxt->hasFocus());
        // Selects the whole memo, so that the typed text replaces what was there and does not add
        // to it.
        QTest::keyClick(&m_f->window(), Qt::Key_A, Qt::ControlModifier);
        typeText(memoText);
        QCOMPARE(memo->contentTxt->text(), memoText);
        shot("memo");
        m_f->click(memo->saveBn);
        QVERIFY(AppFixture::settled());
        // The toast is read before the clock moves on, because the slide that follows uses up
        // clock time.
        QCOMPARE(toast(), QStringLiteral("保存预诊备忘内容成功"));
        m_f->clock().advance(SLIDE);
        QVERIFY(!childOf<PreDiagnosisMemo>(GlobalConstant::myThirdWin));
        m_f->click(detail->memoBn);
        m_f->clock().advance(SLIDE);
        auto* again = childOf<PreDiagnosisMemo>(GlobalConstant::myThirdWin);
        QVERIFY(again);
        // This is a new window with a new request, so the text it shows comes from the server and
        // not from the window that was closed.
        QVERIFY(AppFixture::waitFor([&] { return again->isLoaded(); }));
        QCOMPARE(again->contentTxt->text(), memoText);
        BackKeyRules::apply();
        m_f->clock().advance(SLIDE);
        // The first press closed the memo; this one closes the detail beneath it, and then no
        // window may be left in any layer.
        BackKeyRules::apply();
        m_f->clock().advance(SLIDE);
        QVERIFY(!GlobalConstant::myEditBookingWin);
        QCOMPARE(windowsInLayers(), QStringList());
    }

    // A slot added from the header's menu with both pickers shows in the schedule list.
    void slotFromTheMenu()
    {
        VideoWin* tab = openVideoTab();
        QVERIFY(tab);
        // The list is loaded at this point, because openVideoTab() waits for both lists. The
        // number is compared with the one after saving.
        const qsizetype slotsBefore = tab->scheduleList()->rows().size();
        m_f->click(GlobalConstant::myHeaderWin->addBn);
        m_f->clock().advance(SLIDE);
        auto* menu = qobject_cast<NewPageWin*>(GlobalConstant::myNewPageWin.data());
        QVERIFY(menu);
        shot("menu");
        m_f->click(menu->addTimeBn);
        m_f->clock().advance(SLIDE);
        auto* add = qobject_cast<IncreaseTimeWin*>(menu->timeWin.data());
        QVERIFY(add);
        // The fields belong to a form of their own, which the slot editor offers through form() in
        // the same way.
        ScheduleForm* form = add->form();

        m_f->click(centreOf(form->mSelectDate));
        m_f->clock().advance(SLIDE);
        auto* datePicker = qobject_cast<DatePickerWin*>(GlobalConstant::myDatePickerWin.data());
        QVERIFY(datePicker);
        shot("slot-date-picker");
        // Next month's 28th is always still to come.
        m_f->click(centreOf(datePicker->mCalendar->nextBn));
        m_f->clock().advance(FRAME);
        // Every month has a 28th, so this cell exists whichever month the test runs in.
        m_f->click(centreOf(datePicker->mCalendar->dayCell(28)));
        m_f->clock().advance(SLIDE);
        // Choosing a day closes the picker at once; there is no button to confirm it.
        QVERIFY(!GlobalConstant::myDatePickerWin);
        QVERIFY(form->dayTxt->text().endsWith(QStringLiteral("-28")));

        m_f->click(centreOf(form->mSelectTime));
        m_f->clock().advance(SLIDE);
        auto* timePicker = qobject_cast<TimePicker*>(GlobalConstant::myTimePickerWin.data());
        QVERIFY(timePicker);
        shot("slot-time-picker");
        // Accepts the time the picker opened with, so the test asks only that the field has been
        // filled.
        m_f->click(centreOf(timePicker->bnOK));
        m_f->clock().advance(SLIDE);
        QVERIFY(!form->beginTimeTxt->text().isEmpty());

        m_f->click(centreOf(form->durationTxt));
        // The text goes to whatever has the focus, so each field has to be tapped before anything
        // is typed for it.
        typeText(QStringLiteral("30"));
        m_f->click(centreOf(form->priceTxt));
        typeText(QStringLiteral("50"));
        QCOMPARE(form->durationTxt->text(), QStringLiteral("30"));
        QCOMPARE(form->priceTxt->text(), QStringLiteral("50"));
        shot("slot-add");
        m_f->click(centreOf(form->saveBn));
        // The toast appears when the server's answer has arrived, which takes real time and not
        // clock time.
        QVERIFY(AppFixture::waitFor([] { return toast() == QStringLiteral("订单添加成功"); }));
        QVERIFY(AppFixture::settled());
        m_f->clock().advance(SLIDE);
        // Saving sets off a reload of the list; the new row can be counted only when that has
        // settled.
        QVERIFY(AppFixture::settled());
        QVERIFY(!menu->timeWin);
        // The new row must appear without any further action in the schedule tab.
        QCOMPARE(tab->scheduleList()->rows().size(), slotsBefore + 1);

        // The menu came back after the save; its close button takes it away.
        QVERIFY(GlobalConstant::myNewPageWin);
        m_f->click(menu->exitBn);
        m_f->clock().advance(SLIDE);
        QVERIFY(!GlobalConstant::myNewPageWin);
    }

    // A free slot in view: its row opens the slot editor, which changes it and then deletes it.
    void freeSlotChangedAndDeleted()
    {
        VideoWin* tab = openVideoTab();
        QVERIFY(tab);
        // Taken before anything is changed; the test ends with exactly one row fewer.
        const qsizetype slotsBefore = tab->scheduleList()->rows().size();
        m_f->click(tab->topBar()->allBookingBn);
        m_f->clock().advance(VideoWin::SWITCH_MS + FRAME);
        QCOMPARE(tab->shownList(), VideoWin::SCHEDULE_LIST);
        QVERIFY(AppFixture::settled()); // a reload lays the list out again, back at its top
        // The footer lies over the lower part of the list, so a tap on a row behind it would go to
        // the footer.
        const double footerTop = GlobalConstant::myFooterWin->mapToScreen(QPointF(0, 0)).y();
        // The server refuses to change a slot that has begun, and the demo's free slots of today
        // begin in the morning and afternoon: after them, the list is dragged to a later one.
        const QDateTime soonest = QDateTime::currentDateTime().addSecs(5 * 60);
        const double listTop = tab->scheduleList()->mask()->mapToScreen(QPointF(0, 0)).y();
        // A row counts as a free slot if it has a slot but no booking. It must also lie wholly
        // between the list's top and the footer, so that it can be tapped, and begin late enough.
        const auto freeToComeInView = [&](const BookingInfoCell* row) {
            return row->bookingId() == 0 && !row->slotId().isEmpty() &&
                   row->mapToScreen(QPointF(0, 0)).y() >= listTop &&
                   row->mapToScreen(QPointF(0, BookingInfoCell::HEIGHT)).y() <= footerTop &&
                   slotStart(tab->scheduleList(), row) > soonest;
        };
        QString sid;
        // Looks through the rows in view and drags on only if none will do. Once a slot is chosen
        // the list is not moved again, so its row stays where it can be tapped.
        for (int drag = 0; drag < 8 && sid.isEmpty(); ++drag) {
            for (const BookingInfoCell* row : tab->scheduleList()->rows())
                if (sid.isEmpty() && freeToComeInView(row))
                    sid = row->slotId();
            if (sid.isEmpty()) {
                // Positions and distances are in the app's own units and scaled to the screen. Two
                // rows per drag is a small step, so that none is passed over unseen.
                stroke(*m_f, QPointF(360, 700) * GlobalConstant::myScale,
                       QPointF(0, -2 * BookingInfoCell::HEIGHT * GlobalConstant::myScale), 1000);
                // Until the list has coasted to a stop, a tap only stops it.
                m_f->clock().advance(EasingAction::MOVE_TIMER_TICKS * EasingAction::MOVE_TIMER_INTERVAL +
                                     EasingAction::BOUNCE_MS + FRAME);
                QVERIFY(AppFixture::settled());
            }
        }
        QVERIFY2(!sid.isEmpty(), "a free slot still to come in view");
        // Finds the row by its slot each time it is needed. A reload lays the list out again, so a
        // row pointer kept across a save could point to a row that is gone; a null result shows
        // that the slot was deleted.
        const auto newRow = [&]() -> BookingInfoCell* {
            for (BookingInfoCell* row : tab->scheduleList()->rows())
                if (row->slotId() == sid)
                    return row;
            return nullptr;
        };
        shot("schedule");
        m_f->click(newRow()->editBooking);
        m_f->clock().advance(SecondLayerWin::OPEN_MS + FRAME);
        QVERIFY(AppFixture::settled());
        auto* editor = qobject_cast<EditScheduleWin*>(GlobalConstant::myEditScheduleWin.data());
        QVERIFY(editor);
        // The editor opened for the slot that was tapped and not for a neighbour.
        QCOMPARE(editor->sid(), sid);
        QCOMPARE(editor->form()->durationTxt->text(), QStringLiteral("30"));
        shot("slot-editor");
        m_f->click(centreOf(editor->form()->durationTxt));
        // Selects the old duration so that 20 replaces 30; without this the digits would be added
        // to it.
        QTest::keyClick(&m_f->window(), Qt::Key_A, Qt::ControlModifier);
        typeText(QStringLiteral("20")); // shorter: it cannot run into the next slot
        // Waits until any earlier toast has gone, so that the one awaited below can only come from
        // this save.
        m_f->clock().advance(CommonInfoBall::DEFAULT_SECONDS * 1000 + FRAME);
        m_f->click(centreOf(editor->saveBn));
        // If the wait fails, the message shows the toast that appeared instead, which usually
        // names the reason.
        QVERIFY2(AppFixture::waitFor([] { return toast() == QStringLiteral("修改成功"); }), qPrintable(toast()));
        m_f->clock().advance(SLIDE + HeaderWin::CAPTION_MS);
        QVERIFY(AppFixture::settled());
        QVERIFY(!GlobalConstant::myEditScheduleWin);
        // The changed slot is still in the list under the same number: saving altered it and did
        // not make a new one.
        QVERIFY(newRow());
        QCOMPARE(newRow()->slotId(), sid);

        m_f->click(newRow()->editBooking);
        m_f->clock().advance(SecondLayerWin::OPEN_MS + FRAME);
        QVERIFY(AppFixture::settled());
        editor = qobject_cast<EditScheduleWin*>(GlobalConstant::myEditScheduleWin.data());
        QVERIFY(editor);
        // The editor was opened anew, so the 20 it shows has been stored.
        QCOMPARE(editor->form()->durationTxt->text(), QStringLiteral("20"));
        m_f->click(centreOf(editor->deleteBn));
        QVERIFY(GlobalConstant::myConfirmWin);
        // The confirmation waits for an answer, which leaves time for the toast to go before the
        // deletion shows its own.
        m_f->clock().advance(CommonInfoBall::DEFAULT_SECONDS * 1000 + FRAME);
        m_f->click(centreOf(GlobalConstant::myConfirmWin->mConfirmOK()));
        QVERIFY(AppFixture::waitFor([] { return toast() == QStringLiteral("删除成功"); }));
        m_f->clock().advance(SLIDE + HeaderWin::CAPTION_MS);
        QVERIFY(AppFixture::settled());
        QVERIFY(!GlobalConstant::myEditScheduleWin);
        QCOMPARE(windowsInLayers(), QStringList());
        QVERIFY(!newRow());
        // One row fewer than at the start: the change kept the number and the deletion took one
        // away.
        QCOMPARE(tab->scheduleList()->rows().size(), slotsBefore - 1);
    }

    // The 48-message patient from the consultation list: older pages, a text, a
    // picture through the chooser, and a message that arrives on its own.
    void patientDialog()
    {
        m_f->click(GlobalConstant::myFooterWin->replyBn);
        settle();
        auto* page = qobject_cast<ReplyWin*>(GlobalConstant::myReplyWin.data());
        QVERIFY(page);
        QVERIFY(AppFixture::settled());
        PersonalConsultingCell* cell = nullptr;
        // The list's content may hold children of other kinds; the cast leaves them out, and the
        // row is found by the patient's uid.
        for (Node* child : page->perConsultingList()->content()->children())
            if (auto* row = qobject_cast<PersonalConsultingCell*>(child); row && row->uid() == LongDialog)
                cell = row;
        QVERIFY(cell);
        // A cell creates its parts only when they are needed, so the photo and the button must be
        // built before they are used.
        cell->ensureBuilt();
        QVERIFY(cell->mPhoto);
        QVERIFY(AppFixture::waitFor([cell] { return cell->mPhoto->isReady(); }));
        m_f->clock().advance(FRAME);
        shot("consultations");
        const QPointF at = centreOf(cell->clickBn);
        m_f->press(at);
        m_f->clock().advance(100);
        m_f->release(at);
        m_f->clock().advance(SecondLayerWin::OPEN_MS + 3 * DialogFooter::SWITCH_MS + 2 * FRAME);
        auto* win = qobject_cast<DialogServiceWin*>(GlobalConstant::myDialogWin.data());
        QVERIFY(win);
        // The dialog opens with one page of 20 messages; older ones come only when the column is
        // pulled down.
        QVERIFY(AppFixture::waitFor([&] { return win->rows().size() == 20; }));
        m_f->clock().advance(FRAME);
        shot("dialog");

        // The 48 messages come in pages of 20: the first pull gives 40 and the second the last 8.
        // The third finds nothing older and must not add any message twice.
        for (const int shown : {40, 48, 48}) {
            pullDown(win);
            QCOMPARE(win->rows().size(), shown);
        }
        QVERIFY(win->isEnd());

        const QString text = QStringLiteral("请按时服药，明天复测血压");
        // Found once and used for the tap, the focus check and the check that it was emptied.
        TextEntry* input = win->mDialogFooter->mDialogFooterText.txtDialog;
        m_f->click(centreOf(input));
        QVERIFY(input->hasFocus());
        typeText(text);
        m_f->clock().advance(FRAME);
        m_f->click(win->mDialogFooter->mDialogFooterText.mDialogTextSend);
        // The message counts as sent when it is the last row of the column, not when the button
        // has been tapped.
        QVERIFY(AppFixture::waitFor([&] { return !win->rows().isEmpty() && win->rows().last()->myContent() == text; }));
        // Sending empties the field, ready for the next message.
        QCOMPARE(input->text(), QString());
        m_f->clock().advance(FRAME);
        shot("dialog-text-sent");

        // A voice message held on the record button, then played from its bubble.
        realSecond();
        DialogFooter* footer = win->mDialogFooter;
        m_f->click(footer->mDialogFooterText.mBnVoice);
        // The footer changes from text to voice; the buttons must have stopped moving before the
        // position of the record button is taken.
        m_f->clock().advance(3 * (DialogFooter::SWITCH_MS + FRAME));
        const qsizetype beforeVoice = win->rows().size();
        // The position is kept so that the finger goes up exactly where it went down.
        const QPointF record = centreOf(footer->mDialogFooterVoice.mBnVoiceRecord);
        m_f->press(record);
        QVERIFY(win->mVoice);
        // Two seconds on the clock are well over the shortest recording the recorder accepts.
        m_f->clock().advance(2000);
        shot("dialog-recording");
        m_f->release(record);
        // The recording indicator goes as soon as the finger is lifted, before the encoding and
        // the sending are done.
        QVERIFY(!win->mVoice);
        m_f->clock().advance(FixedSizeMp3Encoder::DEFAULT_DELAY_MS);
        // Sending needs both kinds of time: clock time for the app's own steps and real time for
        // the server. Each round gives 100 ms of the one and up to 100 ms of the other, and after
        // 100 rounds the check below reports the failure.
        for (int i = 0; i < 100 && win->rows().size() == beforeVoice; ++i) {
            m_f->clock().advance(100);
            AppFixture::waitFor([&] { return win->rows().size() > beforeVoice; }, 100);
        }
        QCOMPARE(win->rows().size(), beforeVoice + 1);
        DialogItem* voice = win->rows().last();
        QCOMPARE(voice->myType(), int(DialogItem::VOICE));
        m_f->clock().advance(FRAME);
        m_f->click(voice->bnChosen);
        QVERIFY(voice->isPlaying());
        // A second tap on the same bubble stops the message instead of starting it again.
        m_f->click(voice->bnChosen);
        QVERIFY(!voice->isPlaying());

        // A picture through the chooser.
        realSecond();
        m_f->click(footer->mDialogFooterVoice.mBnOthers);
        m_f->clock().advance(3 * (DialogFooter::SWITCH_MS + FRAME));
        m_f->click(footer->mDialogFooterOthers.mBnCamera);
        // The chooser opens in the third layer, above the dialog. The one for a blog is looked for
        // in the topmost layer instead.
        auto* chooser = childOf<CameraWin>(GlobalConstant::myThirdWin);
        QVERIFY(chooser);
        m_f->click(centreOf(chooser->mPhoto));
        // Stands for the doctor choosing a photo: the fake picker waits for an answer, and
        // answer() returns false if nobody has asked.
        QVERIFY(m_app->picker().answer({MediaPicker::Outcome::Picked, photoFile()}));
        // Two more than before the voice message: the voice message itself and now the picture.
        QVERIFY(AppFixture::waitFor([&] { return win->rows().size() == beforeVoice + 2; }));
        DialogItem* picture = win->rows().last();
        QCOMPARE(picture->myType(), int(DialogItem::PICTURE));
        QVERIFY(AppFixture::waitFor([&] { return picture->mPicture->isReady(); }));
        m_f->clock().advance(SLIDE);
        QVERIFY(!childOf<CameraWin>(GlobalConstant::myThirdWin));
        m_f->click(footer->mDialogFooterOthers.mBnKeyBoard);
        m_f->clock().advance(3 * (DialogFooter::SWITCH_MS + FRAME));
        shot("dialog-three-kinds");

        // A message from the patient shows within the 30 s poll.
        realSecond();
        // Has the server add a message from the patient, so the app learns of it only when it
        // asks.
        QVERIFY(m_server->runCommand({"simulate", "message", "--patient", LongDialog, "--text", "血压又高了"}));
        const qsizetype before = win->rows().size();
        // One polling interval on the clock starts the request; the wait that follows is for its
        // answer.
        m_f->clock().advance(DialogServiceWin::AUTO_LOAD_MS);
        QVERIFY(AppFixture::waitFor([&] { return win->rows().size() == before + 1; }));
        QCOMPARE(win->rows().last()->myContent(), QStringLiteral("血压又高了"));
        m_f->clock().advance(FRAME);
        shot("dialog-simulated");

        m_f->click(GlobalConstant::myHeaderWin->backBn);
        // Covers the closing of the dialog and the change of the header's caption, after which
        // nothing may be left open.
        m_f->clock().advance(HeaderWin::CLOSE_MS + HeaderWin::CAPTION_MS + 3 * FRAME);
        QVERIFY(!GlobalConstant::myDialogWin);
        QCOMPARE(windowsInLayers(), QStringList());
    }

    // The question tab "高血压": its pages, a question, an answer sent.
    void questionTab()
    {
        m_f->click(GlobalConstant::myFooterWin->replyBn);
        settle();
        auto* page = qobject_cast<ReplyWin*>(GlobalConstant::myReplyWin.data());
        QVERIFY(page);
        QVERIFY(AppFixture::settled());
        auto* bar = qobject_cast<ReplayTopBar*>(GlobalConstant::myReplyTopBar.data());
        QVERIFY(bar);
        m_f->click(bar->qSquare);
        m_f->clock().advance(ReplyWin::SWITCH_MS + FRAME);
        QVERIFY(AppFixture::settled());
        QuestionTabCell* tab = nullptr;
        for (Node* child : page->questionTabList()->content()->children())
            if (auto* row = qobject_cast<QuestionTabCell*>(child)) {
                // The name is part of the cell's contents, so the cell has to be built before the
                // text can be read.
                row->ensureBuilt();
                if (row->tabNameTxt->text() == HypertensionTab)
                    tab = row;
            }
        QVERIFY(tab);
        shot("question-tabs");
        m_f->click(tab->editQuestionBn);
        m_f->clock().advance(SecondLayerWin::OPEN_MS + FRAME);
        QVERIFY(AppFixture::settled());
        auto* list = childOf<EditTabWin>(GlobalConstant::mySecondWin);
        QVERIFY(list);
        // As in the dialog, the first page holds 20 entries.
        QCOMPARE(questionRows(list).size(), 20);
        shot("tab-questions");
        // More pulls than the 48 questions need at 20 a page, so the last one also shows that the
        // end of the list adds nothing.
        for (int pull = 0; pull < 3; ++pull) {
            pullPastBottom(list);
            QVERIFY(AppFixture::settled());
        }
        QCOMPARE(questionRows(list).size(), 48);

        // A row in view, as the doctor sees it.
        const QRectF shown(list->mQuestionListMask->mapToScreen(QPointF(0, 0)),
                           list->mQuestionListMask->mapToScreen(
                               QPointF(GlobalConstant::MAIN_WIDTH, list->mQuestionListMask->rectHeight())));
        QuestionContentCell* row = nullptr;
        // Takes the first row whose top and bottom both lie within the list's visible part; a row
        // that is half hidden could be tapped outside the mask.
        for (QuestionContentCell* r : questionRows(list))
            if (!row && shown.contains(r->mAlpha->mapToScreen(QPointF(0, 0))) &&
                shown.contains(r->mAlpha->mapToScreen(QPointF(0, r->mAlpha->height()))))
                row = r;
        QVERIFY(row);
        shot("tab-questions-end");
        const QPointF at = centreOf(row->mAlpha);
        // Press and release are one frame apart at the same point, so the list sees a tap and not
        // a drag.
        m_f->press(at);
        m_f->clock().advance(FRAME);
        m_f->release(at);
        m_f->clock().advance(SLIDE);
        QVERIFY(AppFixture::settled());
        auto* question = qobject_cast<QuestionContentWin*>(GlobalConstant::myQuestionContentWin.data());
        QVERIFY(question);
        // Counted before answering, because the test does not know how many answers the question
        // already has.
        const qsizetype answersBefore = question->answers().size();
        shot("question");
        const QString answer = QStringLiteral("建议低盐饮食，按时服药。");
        m_f->click(centreOf(question->txtAnswer));
        QVERIFY(question->txtAnswer->hasFocus());
        typeText(answer);
        m_f->clock().advance(FRAME);
        m_f->click(question->mQuestionAnswerSubmit);
        QVERIFY(AppFixture::settled());
        QCOMPARE(toast(), QStringLiteral("发送成功"));
        m_f->clock().advance(SLIDE);
        QVERIFY(AppFixture::settled());
        // The pointer is read again after the answer was sent: the window may have been replaced
        // by one that loaded the question anew.
        auto* fresh = qobject_cast<QuestionContentWin*>(GlobalConstant::myQuestionContentWin.data());
        QVERIFY(fresh);
        QCOMPARE(fresh->answers().size(), answersBefore + 1);
        shot("question-answered");

        // The first press leaves the question and the second the list of the tab.
        BackKeyRules::apply();
        m_f->clock().advance(SLIDE);
        QVERIFY(!GlobalConstant::myQuestionContentWin);
        BackKeyRules::apply();
        m_f->clock().advance(SLIDE);
        QCOMPARE(windowsInLayers(), QStringList());
    }

    // The column's lists: a sound post played, a blog shared by link and by QR code.
    void columnLists()
    {
        m_f->click(GlobalConstant::myFooterWin->columnBn);
        settle();
        auto* tab = qobject_cast<ColumnWin*>(GlobalConstant::myColumnWin.data());
        QVERIFY(tab);
        QVERIFY(AppFixture::settled());
        QVERIFY(!tab->blogDataList->rows().isEmpty());
        shot("blogs");

        m_f->click(tab->columnTop->soundBn);
        m_f->clock().advance(ColumnWin::SWITCH_MS + FRAME);
        QCOMPARE(tab->myLoadItemId, ColumnWin::SOUND_LIST);
        // value(0) gives null for an empty list where first() would fail an assertion, and the
        // cast passes the null on to the check.
        auto* sound = qobject_cast<SoundDataCell*>(tab->soundDataList->rows().value(0));
        QVERIFY(sound);
        sound->ensureBuilt();
        m_f->click(sound->playBt);
        QVERIFY(sound->isPlaying());
        QVERIFY(AppFixture::settled());
        TimedStreamPlayer* player = m_app->voice().lastStreamPlayer();
        QVERIFY(player);
        // One tap starts the player exactly once.
        QCOMPARE(player->plays(), 1);
        m_f->clock().advance(FRAME);
        shot("sound-playing");
        // The fake stream ends after its default length on the clock, and the cell must then
        // return to its idle state by itself.
        m_f->clock().advance(FakeVoiceDevices::DEFAULT_STREAM_MS);
        QVERIFY(!sound->isPlaying());
        // Lets a toast run out before the next part of the test.
        m_f->clock().advance(CommonInfoBall::DEFAULT_SECONDS * 1000);

        m_f->click(tab->columnTop->blogBn);
        m_f->clock().advance(ColumnWin::SWITCH_MS + FRAME);
        PostListCell* blog = tab->blogDataList->rows().first();
        blog->ensureBuilt();
        m_server->clearJournal();
        m_f->click(blog->mShare);
        m_f->clock().advance(ShareWin::LIVE_MS + FRAME);
        auto* share = qobject_cast<ShareWin*>(GlobalConstant::myShareWin.data());
        QVERIFY(share);
        QCOMPARE(share->parentNode(), GlobalConstant::myTopmostMc.data());
        // Opening the panel has set the article that the following shares refer to.
        QCOMPARE(GlobalConstant::shareArticleID, QString::number(blog->postId()));
        shot("share");
        m_f->click(share->mBrowser);
        // The fixture's browser only notes the address, so nothing opens on the machine that runs
        // the test.
        QCOMPARE(m_f->browser().opened(), QList<QUrl>{QUrl(GlobalConstant::shareArticleLink)});
        m_f->click(share->mQRCode);
        m_f->clock().advance(SLIDE);
        PictureShowWin* qr = childOf<PictureShowWin>(GlobalConstant::myTopmostMc);
        QVERIFY(qr);
        // The picture object exists before it shows anything, so the wait asks for both.
        QVERIFY(AppFixture::waitFor([qr] { return qr->shownPicture() && qr->shownPicture()->isVisible(); }));
        shot("share-qr");
        // The statistics page, loaded where the panel pointed it, records both shares.
        QNetworkAccessManager net;
        // The view lists the addresses it was told to load. The last two belong to the shares just
        // made, whatever was loaded before them.
        const QList<QUrl> loads = m_app->statView().loads();
        QVERIFY(loads.size() >= 2);
        for (const QUrl& url : loads.mid(loads.size() - 2)) {
            // The reply is owned here and deleted at the end of each round. The two requests are
            // made one after the other, so the server notes them in the order of the shares.
            std::unique_ptr<QNetworkReply> reply(net.get(QNetworkRequest(url)));
            QVERIFY(AppFixture::waitFor([&reply] { return reply->isFinished(); }));
            QCOMPARE(reply->error(), QNetworkReply::NoError);
        }
        const QString id = GlobalConstant::shareArticleID;
        QCOMPARE(m_server->statQueries().mid(m_server->statQueries().size() - 2),
                 (QStringList{QStringLiteral("share=browser&aid=") + id, QStringLiteral("share=qrcode&aid=") + id}));
        // The back key closes the QR picture, then the panel.
        BackKeyRules::apply();
        m_f->clock().advance(SLIDE);
        // The first press took only the QR picture away; the panel is still open.
        QVERIFY(GlobalConstant::myShareWin);
        BackKeyRules::apply();
        m_f->clock().advance(SLIDE);
        QVERIFY(!GlobalConstant::myShareWin);
        QVERIFY(!childOf<PictureShowWin>(GlobalConstant::myTopmostMc));
    }

    // A blog published from the menu with a picture through the chooser, then edited and deleted from its row.
    void blogPublishedEditedDeleted()
    {
        m_f->click(GlobalConstant::myFooterWin->columnBn);
        settle();
        auto* tab = qobject_cast<ColumnWin*>(GlobalConstant::myColumnWin.data());
        QVERIFY(tab);
        QVERIFY(AppFixture::settled());
        // The demo's own posts are in the list already, so the test compares with this number at
        // the end.
        const qsizetype blogsBefore = tab->blogDataList->rows().size();

        m_f->click(GlobalConstant::myHeaderWin->addBn);
        m_f->clock().advance(SLIDE);
        auto* menu = qobject_cast<NewPageWin*>(GlobalConstant::myNewPageWin.data());
        QVERIFY(menu);
        m_f->click(menu->addBlogBn);
        m_f->clock().advance(SLIDE);
        auto* write = qobject_cast<WriteBlogWin*>(menu->blogWin.data());
        QVERIFY(write);
        const QString title = QStringLiteral("冬季心血管保健");
        m_f->click(centreOf(write->titleTxt));
        typeText(title);
        m_f->click(centreOf(write->contentTxt));
        typeText(QStringLiteral("天冷时注意保暖，按时服药。"));
        QCOMPARE(write->titleTxt->text(), title);

        m_f->click(centreOf(write->addPictureBn));
        // The chooser lies in the topmost layer here, above the menu and the writing window.
        auto* chooser = childOf<CameraWin>(GlobalConstant::myTopmostMc);
        QVERIFY(chooser);
        shot("blog-chooser");
        m_f->click(centreOf(chooser->mPhoto));
        QVERIFY(m_app->picker().answer({MediaPicker::Outcome::Picked, photoFile()}));
        // The thumbnail is counted when the chosen file has gone into the strip; settled() then
        // waits for the requests that follow.
        QVERIFY(AppFixture::waitFor([&] { return write->pictureStrip()->count() == 1; }));
        QVERIFY(AppFixture::settled());
        // Waits for the thumbnail so that the screenshot shows it; the result is not checked.
        AppFixture::waitFor([&] { return write->pictureStrip()->thumbnail(0)->picture()->isReady(); });
        m_f->clock().advance(SLIDE);
        shot("blog-write");
        // The old toast has to go, or the wait after saving could be met by something other than
        // this save.
        m_f->clock().advance(CommonInfoBall::DEFAULT_SECONDS * 1000 + FRAME);
        m_f->click(centreOf(write->saveBn));
        QVERIFY(AppFixture::waitFor([] { return toast() == WriteBlogWin::SAVED; }));
        m_f->clock().advance(SLIDE);
        QVERIFY(AppFixture::settled());
        // Back in the menu; the back key closes it and the new post is in the list.
        BackKeyRules::apply();
        m_f->clock().advance(SLIDE);
        QVERIFY(AppFixture::settled());
        QVERIFY(!GlobalConstant::myNewPageWin);
        QCOMPARE(tab->blogDataList->rows().size(), blogsBefore + 1);
        // Looks the post up by its title, because its place in the list is not known.
        PostListCell* row = blogRow(tab, title);
        QVERIFY(row);
        shot("blog-listed");

        const QString changed = QStringLiteral("冬季心血管保健（修订）");
        m_f->click(row->editBn);
        m_f->clock().advance(SecondLayerWin::OPEN_MS + FRAME);
        auto* editor = childOf<EditBlogWin>(GlobalConstant::mySecondWin);
        QVERIFY(editor);
        QVERIFY(AppFixture::waitFor([&] { return editor->isLoaded(); }));
        QCOMPARE(editor->titleTxt->text(), title);
        // The editor loads the post from the server, so title and picture show that both were
        // stored.
        QCOMPARE(editor->pictureStrip()->count(), 1u);
        shot("blog-editor");
        m_f->click(centreOf(editor->titleTxt));
        // The addition has to end up behind the existing title. The next check fails if the tap
        // left the cursor anywhere else.
        typeText(QStringLiteral("（修订）"));
        QCOMPARE(editor->titleTxt->text(), changed);
        m_f->clock().advance(CommonInfoBall::DEFAULT_SECONDS * 1000 + FRAME);
        m_f->click(centreOf(editor->saveBn));
        QVERIFY(AppFixture::waitFor([] { return toast() == QStringLiteral("保存成功"); }));
        m_f->clock().advance(SLIDE + HeaderWin::CAPTION_MS);
        QVERIFY(AppFixture::settled());
        QCOMPARE(windowsInLayers(), QStringList());
        // The list has been loaded again, so the row is looked up anew and under its changed
        // title.
        row = blogRow(tab, changed);
        QVERIFY(row);

        m_f->click(row->editBn);
        m_f->clock().advance(SecondLayerWin::OPEN_MS + FRAME);
        editor = childOf<EditBlogWin>(GlobalConstant::mySecondWin);
        QVERIFY(editor);
        QVERIFY(AppFixture::waitFor([&] { return editor->isLoaded(); }));
        m_f->click(centreOf(editor->deleteBn));
        QVERIFY(GlobalConstant::myConfirmWin);
        m_f->clock().advance(CommonInfoBall::DEFAULT_SECONDS * 1000 + FRAME);
        m_f->click(centreOf(GlobalConstant::myConfirmWin->mConfirmOK()));
        QVERIFY(AppFixture::waitFor([] { return toast() == QStringLiteral("删除成功"); }));
        m_f->clock().advance(SLIDE + HeaderWin::CAPTION_MS);
        QVERIFY(AppFixture::settled());
        QCOMPARE(windowsInLayers(), QStringList());
        // The post is gone from the list and the number of rows is back to that at the start.
        QVERIFY(!blogRow(tab, changed));
        QCOMPARE(tab->blogDataList->rows().size(), blogsBefore);
    }

    // The personal centre: the newer version on the server is offered; signing out
    // leads to a login screen that waits for the doctor.
    void personalCentre()
    {
        // The server must offer the newer version before the app starts, because the app asks
        // during its opening. That is why the app from init() is stopped and another one started.
        QVERIFY(m_server->runCommand({"opening", "--version-android", "1.2.0", "--version-ios", "1.2.0"}));
        stopApp();
        startApp(QSize(720, 1280), nullptr, false);
        // At start the app asks once; the doctor carries on.
        QVERIFY(AppFixture::waitFor([] { return bool(GlobalConstant::myConfirmWin); }));
        QCOMPARE(GlobalConstant::myConfirmWin->message(), UpdateQuestion);
        shot("update-at-start");
        m_f->click(GlobalConstant::myConfirmWin->mConfirmCancel());
        // Nobody types anything here: the remembered account signs in by itself and the login
        // window goes. This takes several requests, so more time is allowed.
        QVERIFY(AppFixture::waitFor([] { return !GlobalConstant::myLoginWin; }, 10000));
        QVERIFY(AppFixture::waitFor([] { return GlobalConstant::myDoctorInfo.has_value(); }));
        settle();

        m_f->click(GlobalConstant::myFooterWin->personalBn);
        settle();
        auto* page = qobject_cast<PersonalWin*>(GlobalConstant::myPersonalWin.data());
        QVERIFY(page);
        QVERIFY(AppFixture::settled());
        shot("personal");
        m_f->click(page->verBn);
        QVERIFY(GlobalConstant::myConfirmWin);
        QCOMPARE(GlobalConstant::myConfirmWin->message(), UpdateQuestion);
        shot("personal-update");
        m_f->click(GlobalConstant::myConfirmWin->mConfirmOK());
        // The question goes at once after an answer, without a slide.
        QVERIFY(!GlobalConstant::myConfirmWin);
        // Counts attempts: the address given for the update may be opened or refused by the
        // fixture's browser, but there must have been exactly one.
        QCOMPARE(m_f->browser().opened().size() + m_f->browser().refused().size(), 1);

        m_f->click(page->logoutBn);
        QVERIFY(GlobalConstant::myConfirmWin);
        m_f->click(GlobalConstant::myConfirmWin->mConfirmOK());
        // Gives the app clock time to take the main screen down and bring the login screen up.
        m_f->clock().advance(3000);
        QVERIFY(AppFixture::waitFor([] { return bool(GlobalConstant::myLoginWin); }));
        auto* login = qobject_cast<LoginWin*>(GlobalConstant::myLoginWin.data());
        QVERIFY(login);
        // Forgets the sign-in made at the start, so that any request for one found below was made
        // after signing out.
        m_server->clearJournal();
        // Two rounds of the login screen's check are time enough for a sign-in by itself to start,
        // if the account were still remembered.
        m_f->clock().advance(2 * LoginWin::READY_CHECK_MS);
        QVERIFY(AppFixture::settled());
        QVERIFY(login->isNeedLogin);
        QCOMPARE(login->txtUID->text(), QString());
        // An empty method means that the journal holds no such request: the app did not sign in
        // again on its own.
        QCOMPARE(m_server->lastRequest(QStringLiteral("doctor_login.php")).method, QString());
        QCOMPARE(GlobalConstant::myDoctorID, QString());
        shot("signed-out");
        // Puts the version back, because the tests that follow use the same server and would
        // otherwise meet the update question.
        QVERIFY(m_server->runCommand({"opening", "--version-android", "1.1.4", "--version-ios", "1.1.4"}));
    }

    // The key screens on a 1080 × 1920 phone at three device pixels per point.
    void largeScreen()
    {
        // Gives null where the platform does not provide the screens asked for in initMain(), and
        // the test is then skipped.
        QScreen* display = OffscreenScreens::withRatio(3);
        if (!display)
            QSKIP("no screen with this device-pixel ratio on this platform");
        // The app that init() started is on the small screen; the screen is chosen at the start,
        // so another app is needed.
        stopApp();
        startApp(QSize(1080, 1920), display);
        // Has to come after startApp(), which clears the prefix.
        m_prefix = QStringLiteral("large-");
        QCOMPARE(m_f->window().devicePixelRatio(), 3.0);
        VideoWin* tab = openVideoTab();
        QVERIFY(tab);
        shot("bookings-untreated");
        m_f->click(tab->untreatedList()->rows().first()->editBooking);
        m_f->clock().advance(SecondLayerWin::OPEN_MS + FRAME);
        QVERIFY(AppFixture::settled());
        shot("booking-detail");
        auto* detail = qobject_cast<EditBookingWin*>(GlobalConstant::myEditBookingWin.data());
        QVERIFY(detail);
        m_f->click(detail->memoBn);
        m_f->clock().advance(SLIDE);
        auto* memo = childOf<PreDiagnosisMemo>(GlobalConstant::myThirdWin);
        QVERIFY(memo);
        QVERIFY(AppFixture::waitFor([&] { return memo->isLoaded(); }));
        m_f->click(memo->contentTxt->mapToScreen(QPointF(300, 100)));
        // The fake keyboard covers 800 pixels at the bottom of the screen; the slide then lets the
        // memo make room before the screenshot.
        m_app->keyboard().setHeightPx(800);
        m_f->clock().advance(SLIDE);
        shot("memo-keyboard");
        // The keyboard is taken away first, so that the back key meets the memo alone.
        m_app->keyboard().setHeightPx(0);
        BackKeyRules::apply();
        m_f->clock().advance(SLIDE);
        BackKeyRules::apply();
        m_f->clock().advance(SLIDE);
        QVERIFY(!GlobalConstant::myEditBookingWin);

        m_f->click(GlobalConstant::myFooterWin->replyBn);
        settle();
        QVERIFY(AppFixture::settled());
        shot("consultations");
        m_f->click(GlobalConstant::myFooterWin->personalBn);
        settle();
        QVERIFY(AppFixture::settled());
        shot("personal");
    }

private:
    // Starts the app on the shared server, either signed in and on its main screen or, with
    // signedIn false, at its opening, where the test goes through the start itself. Any app before
    // it must have been stopped.
    void startApp(QSize screen, QScreen* display, bool signedIn = true)
    {
        m_prefix.clear();
        m_app = std::make_unique<JoinedApp>(
            *m_server, signedIn ? JoinedApp::Start::SignedIn : JoinedApp::Start::Opening, screen, display);
        QVERIFY(m_app->isStarted());
        // Only borrowed: the fixture belongs to the JoinedApp and goes with it.
        m_f = &m_app->fixture();
        if (signedIn)
            shot("home");
    }

    // Clears the borrowed pointer before its owner goes, so that nothing can reach a deleted
    // fixture through it. cleanup() calls this after every test, even when the test has restarted
    // the app itself.
    void stopApp()
    {
        m_f = nullptr;
        m_app.reset();
    }

    // Lets the server's clock move on, so that the next message is a second newer than the last.
    static void realSecond()
    {
        // The wait is in real time because the server does not follow the manual clock; 1100 ms
        // leaves a little over the full second.
        AppFixture::waitFor([] { return false; }, 1100);
    }

    // Lets the slide to another main page finish after a tap on the footer. It does not wait for
    // the server; tests call settled() for that.
    void settle() { m_f->clock().advance(MoreSettingsWin::SLIDE_MS + FRAME); }

    // Builds a name from the running test, the prefix, a two-digit number and the given name, so
    // the files sort in the order they were taken. The third picture of largeScreen() is
    // walk-largeScreen-large-03-bookings-untreated.png.
    void shot(const QString& name)
    {
        m_f->saveScreenshot(QStringLiteral("walk-%1-%2%3-%4.png")
                                .arg(QString::fromLatin1(QTest::currentTestFunction()), m_prefix)
                                .arg(++m_shots, 2, 10, QLatin1Char('0'))
                                .arg(name));
    }

    // What an input method hands the focused field when the doctor types.
    void typeText(const QString& text)
    {
        // The text goes to the object that has the focus, so the field must have been tapped
        // first. If nothing has the focus, the check fails and returns from this helper only.
        QObject* focus = m_f->window().focusObject();
        QVERIFY(focus);
        QInputMethodEvent commit;
        commit.setCommitString(text);
        // sendEvent() delivers the event before it returns, so the field's text can be compared
        // straight away. A commit goes in at the cursor and replaces a selection.
        QCoreApplication::sendEvent(focus, &commit);
    }

    // Opens the tab and waits until both of its lists have rows, since tests count them directly
    // afterwards. Returns null if the window is not there; callers check that.
    VideoWin* openVideoTab()
    {
        m_f->click(GlobalConstant::myFooterWin->videoBn);
        settle();
        auto* tab = qobject_cast<VideoWin*>(GlobalConstant::myVideoWin.data());
        if (!tab)
            return nullptr;
        AppFixture::waitFor(
            [&] { return !tab->untreatedList()->rows().isEmpty() && !tab->scheduleList()->rows().isEmpty(); });
        AppFixture::settled();
        return tab;
    }

    // Asks the server for the untreated bookings and then for their descriptions, one at a time,
    // until one has pictures. Returns its number, or 0 if there is none.
    static qint64 bookingWithPictures()
    {
        const QJsonArray bookings = AppFixture::askRaw<UntreatedBookingsReply>(
                                        [](Lifetime life, ReplyOk<UntreatedBookingsReply> ok, GetNetData::Fail fail) {
                                            BookingEndpoints::untreatedBookings(life, ok, fail);
                                        })
                                        .value("resultlist")
                                        .toArray();
        for (const QJsonValue& entry : bookings) {
            // Going through a variant accepts the number whether the JSON carries it as a number
            // or as text.
            const qint64 id = entry.toObject().value("oid").toVariant().toLongLong();
            const QJsonObject description = AppFixture::askRaw<BookingDescriptionReply>(
                [id](Lifetime life, ReplyOk<BookingDescriptionReply> ok, GetNetData::Fail fail) {
                    BookingEndpoints::bookingDescription(id, life, ok, fail);
                });
            if (!description.value("picturelist").toArray().isEmpty())
                return id;
        }
        return 0;
    }

    // Scrolls the column to its top with drags, then one more drag down past it: the pull for older messages.
    void pullDown(DialogServiceWin* win)
    {
        const QPointF start = win->mContentMask->mapToScreen(QPointF(360, 100));
        // The distance of one move in screen pixels; ten of them make a drag of 400 of the app's
        // units.
        const double step = 40 * GlobalConstant::myScale;
        // The column is scrolled down while its top lies above the top of the mask. The limit of
        // 40 drags ends the loop if the column does not move.
        for (int drag = 0; drag < 40 && win->mContainer->y() < win->mContentMask->y(); ++drag)
            stroke(*m_f, start, QPointF(0, 10 * step), 1000);
        // Lets the column come to rest at its top, so that the pull below starts from a still
        // list.
        m_f->clock().advance(EasingAction::BOUNCE_MS + FRAME);
        m_f->press(start);
        // The pull is made of ten moves with a frame between them, so the app sees a finger
        // travelling and not a jump.
        for (int i = 1; i <= 10; ++i) {
            m_f->clock().advance(FRAME);
            m_f->move(start + QPointF(0, i * step));
        }
        m_f->clock().advance(FRAME);
        m_f->release(start + QPointF(0, 10 * step));
        AppFixture::settled();
        // The list springs back on the clock once the answer is there; the second settled()
        // catches requests that were set off by that.
        m_f->clock().advance(EasingAction::BOUNCE_MS + FRAME);
        AppFixture::settled();
    }

    // Drags the question list up past its bottom slowly: the pull for the next page.
    void pullPastBottom(EditTabWin* win)
    {
        const Node* mask = win->mQuestionListMask;
        // Starts low in the list, at 85 percent of its height, which leaves the finger a long way
        // to go upwards.
        const QPointF low = mask->mapToScreen(QPointF(GlobalConstant::MAIN_WIDTH / 2, mask->height() * 0.85));
        const double px = 2000 * GlobalConstant::myScale;
        // Pulls twice, because the first drag of 2000 units may only bring the list to its end.
        for (int stroke = 0; stroke < 2; ++stroke) {
            m_f->press(low);
            m_f->clock().advance(FRAME);
            constexpr int Steps = 30;
            for (int i = 1; i <= Steps; ++i) {
                m_f->move(low - QPointF(0, px * i / Steps));
                m_f->clock().advance(FRAME);
            }
            m_f->clock().advance(EasingAction::MOVE_TIMER_ROLL_MAX);
            m_f->release(low - QPointF(0, px));
            m_f->clock().advance(EasingAction::BOUNCE_MS + FRAME);
            AppFixture::settled();
            // A page that came late moves the list on: let it come to rest.
            m_f->clock().advance(EasingAction::MOVE_TIMER_ROLL_MAX + EasingAction::BOUNCE_MS + FRAME);
        }
    }

    // Finds a post by its exact title, building each cell before its text is read. Null means
    // there is no such post, which the test also uses to show a deletion.
    static PostListCell* blogRow(ColumnWin* tab, const QString& title)
    {
        for (PostListCell* row : tab->blogDataList->rows()) {
            row->ensureBuilt();
            if (row->titleTxt->text() == title)
                return row;
        }
        return nullptr;
    }

    // A photo as the gallery hands it over.
    QString photoFile()
    {
        // The file lies in the app's data directory and each call writes it anew under the same
        // name.
        const QString file = QDir(m_app->dataDir()).filePath(QStringLiteral("photo.jpg"));
        QImage photo(1600, 1200, QImage::Format_RGB32);
        photo.fill(QColor(0x3a, 0x7b, 0xd5));
        photo.save(file, "JPEG");
        return file;
    }

    // Collects the question cells among the direct children, in the order of the list, and builds
    // each one so that its parts can be used. The pointers are good only until the list is laid
    // out again, so callers ask anew after a pull.
    static QList<QuestionContentCell*> questionRows(const EditTabWin* win)
    {
        QList<QuestionContentCell*> rows;
        for (Node* child : win->mContent->children())
            if (auto* row = qobject_cast<QuestionContentCell*>(child)) {
                row->ensureBuilt();
                rows.append(row);
            }
        return rows;
    }

    // Declared before the app, so it is destroyed after it: the server outlives any app that talks
    // to it.
    std::unique_ptr<DataServerProcess> m_server;
    std::unique_ptr<JoinedApp> m_app;
    // Points into m_app and is null while no app is running.
    AppFixture* m_f = nullptr;
    // Put in front of the number in screenshot names, to tell the large screen's pictures from the
    // others; empty otherwise.
    QString m_prefix;
    // Counts the screenshots of the current test across a restart of the app; only init() sets it
    // back.
    int m_shots = 0;
};

// Supplies main(), which calls initMain() before it creates the application.
QTEST_MAIN(TestWalkthrough)
#include "tst_walkthrough.moc"
