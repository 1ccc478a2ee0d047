// The booking tab's, the booking detail's, the slot windows' and the picture
// upload's requests through every fault of the table.
#include "AppFixture.h"
#include "AppSteps.h"
#include "FakeMediaPicker.h"
#include "FaultCheck.h"
#include "ScriptedHttpServer.h"

#include "display/Label.h"
#include "display/TextEntry.h"
#include "display/TouchArea.h"
#include "main/MainForm.h"
#include "main/item/QuestionPictureItem.h"
#include "static/CameraWin.h"
#include "static/GetNetData.h"
#include "static/GlobalConstant.h"
#include "static/net/PictureUpload.h"
#include "static/widgets/RetryPrompt.h"
#include "win/ConfirmWin.h"
#include "win/ContentWin.h"
#include "win/content/AllBookingDataList.h"
#include "win/content/BookingInfoCell.h"
#include "win/content/Pages.h"
#include "win/content/UntreatedBookingDataList.h"
#include "win/content/VideoTopBar.h"
#include "win/content/VideoWin.h"
#include "win/header/newPage/IncreaseTimeWin.h"
#include "win/secondWin/EditBookingWin.h"
#include "win/secondWin/EditScheduleWin.h"
#include "win/secondWin/SecondLayerWin.h"
#include "win/secondWin/schedule/ScheduleForm.h"
#include "win/thirdWin/PreDiagnosisMemo.h"
#include "win/thirdWin/SymptomDescWin.h"
#include "win/thirdWin/ThirdLayerWin.h"
#include "win/topmostWin/TopmostMc.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using Fault = FaultTable::Fault;
constexpr qint64 SLIDE_MS = 220; // a 0.2 s slide and the frame it ends on

// Shared by the reply table below; the UTF-8 output carries the Chinese texts unchanged.
QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Order: date, begin time, duration, price, remark, as in textsOf() and fill(). Every value
// differs from the scripted slot's (2015-06-01, 09:00, 30, 50, 视频问诊), so a form that fell back to
// the loaded data after a fault would be noticed.
const QStringList TypedSlot{"2015-06-03", "09:30", "45", "80", "复诊"};

// Accepts null because the callbacks may ask after the window has closed; the answer is then an
// empty list.
QStringList textsOf(const ScheduleForm* form)
{
    if (!form)
        return {};
    const BookingEndpoints::ScheduleFields t = form->texts();
    return {t.date, t.begintime, t.duration, t.price, t.remark};
}

// The array must keep the order of TypedSlot. The loop runs over the texts, so a shorter list
// leaves the later fields alone, and more than five would run past the array.
void fill(ScheduleForm* form, const QStringList& texts)
{
    TextEntry* fields[] = {form->dayTxt, form->beginTimeTxt, form->durationTxt, form->priceTxt, form->remarkTxt};
    for (int i = 0; i < texts.size(); ++i)
        fields[i]->setText(texts[i]);
}

// A released node can still have a valid pointer while it waits for deletion, so a null check
// alone would take a closed window for an open one.
bool alive(const Node* node)
{
    return node && !node->isReleased();
}

VideoWin* videoWin()
{
    return qobject_cast<VideoWin*>(GlobalConstant::myVideoWin.data());
}

// The last child is the topmost one. A missing or empty layer and a top window of another type all
// give null, which the checks read as "not open".
template <typename W> W* topOfThirdLayer()
{
    ThirdLayerWin* layer = GlobalConstant::myThirdWin;
    return layer && layer->numChildren() > 0 ? qobject_cast<W*>(layer->childAt(layer->numChildren() - 1)) : nullptr;
}

} // namespace

// Each row pairs a screen with a fault. The maker functions below describe a screen as a
// FaultScreen, a set of callbacks: send starts the request, ready tells whether the screen is
// still usable, retry asks again and recovered recognises success. FaultCheck then runs the fault
// through them. The callbacks are called later, when windows may have closed or been replaced, so
// they look the window up afresh or hold a QPointer.
class TestBookingFaults : public QObject {
    Q_OBJECT
private slots:
    // The server must run before signInAt() can be given its address. The pages, the picker and
    // the replies follow before the main form is built, so they are ready for whatever the form or
    // a test opens.
    void init()
    {
        m_f = std::make_unique<AppFixture>(QSize(720, 1280));
        m_server = std::make_unique<ScriptedHttpServer>();
        signInAt(m_server->baseUrl(), QStringLiteral("7"));
        Pages::registerAll();
        m_pickerInstalled = MediaPicker::slot.install(&m_picker);
        // Every script starts with a good answer. A screen that needs an earlier request, such as
        // the memo that has to load before it can be saved, thus gets past it.
        for (const Script& script : scripts())
            m_server->json(script.path, script.good);
        auto* form = new MainForm();
        form->initMainForm();
        form->setX(0);
        new TopmostMc();
    }

    void cleanup()
    {
        // Requests left waiting end before the scheduler they run on.
        AppFixture::settled(3000);
        // A request whose answer never comes ends only by its timeout. Moving the clock on by that
        // span ends it at once, without a real wait.
        if (GetNetData::liveCount() != 0)
            m_f->clock().advance(GetNetData::TIMEOUT_MS);
        // A chooser still waiting for its picture is answered as cancelled before the picker is
        // taken out of the slot.
        m_picker.answer({MediaPicker::Outcome::Cancelled, {}});
        m_pickerInstalled.uninstall();
        // Page registrations are static and would outlast this app, so each one is replaced with
        // an empty one.
        for (int id = 0; id < ContentWin::PAGE_COUNT; ++id)
            ContentWin::registerPage(id, {});
        // The app is destroyed first because its requests use the server's address; both are built
        // anew for the next row.
        m_f.reset();
        m_server.reset();
    }

    // The row names come from the keys of screens(), so an entry added to that map is tested
    // without further changes here.
    void screenRequests_data() { FaultTable::addRows("screen", screens().keys()); }
    void screenRequests()
    {
        QFETCH(QString, screen);
        QFETCH(Fault, fault);
        // The map holds member function pointers, so the maker found by name is called on this
        // object. For screens such as the memo save it also does the preparation: opening, loading
        // and typing.
        const FaultScreen shown = (this->*screens().value(screen))();
        // The makers report a failed preparation with qFail(), which records the failure but does
        // not leave this function. Without this check the fault would run on a half-built screen.
        if (QTest::currentTestFailed())
            return;
        FaultCheck(*m_f, *m_server).run(fault, shown);
    }

private:
    // Ties together what is needed to disturb one request: the path it arrives on, the global
    // variable that holds its address, and a reply the screen accepts. The address is a pointer to
    // the variable itself, not a copy of its text.
    struct Script {
        QString path;
        QString* address;
        QByteArray good;
    };
    using MakeScreen = FaultScreen (TestBookingFaults::*)();

    // The recovered checks below compare against these values, for example booking 57, slot 9,
    // patient 88 and the memo text. A change here has to be made there too.
    QList<Script> scripts() const
    {
        // The server is new for each row and so is its address. This is why the table is built on
        // every call and not kept as a constant.
        const QString picture = m_server->url(QStringLiteral("/p0.png"));
        return {
            {"/quorina/doctor_booking_search.php", &GlobalConstant::nDoctorBookingListURL,
             json({{"result", 1},
                   {"resultlist", QJsonArray{QJsonObject{{"oid", 57},
                                                         {"datetime", "2015-06-01 09:00:00"},
                                                         {"endtime", "2015-06-01 09:30:00"},
                                                         {"price", "50.00"},
                                                         {"username", "王小梅"}}}}})},
            {"/quorina/doctor_schedule_list.php", &GlobalConstant::nDoctorScheduleListURL,
             json({{"result", 1},
                   {"resultlist", QJsonArray{QJsonObject{{"bid", 0},
                                                         {"sid", 9},
                                                         {"schedule", "09:00 - 09:30"},
                                                         {"price", 50},
                                                         {"name", ""},
                                                         {"status", 0},
                                                         {"date", "2015-06-01"}}}}})},
            {"/quorina/booking_detail.php", &GlobalConstant::nDoctorBookingDetailsURL,
             json({{"result", 1},
                   {"uid", 88},
                   {"statuscode", 1},
                   {"datetime", "2015-06-01 09:30"},
                   {"duration", 30},
                   {"price", "50.00"},
                   {"remark", "视频问诊"},
                   {"username", "王小梅"}})},
            {"/quorina/booking_description.php", &GlobalConstant::nBookingDescriptionURL,
             json({{"result", 1},
                   {"content", "活动后胸闷气短"},
                   {"picturelist", QJsonArray{QJsonObject{{"url", picture}, {"pid", 40}}}}})},
            {"/quorina/doctor_booking_backup.php", &GlobalConstant::nDoctorBookingBackupURL,
             json({{"result", 1}, {"content", "既往高血压"}})},
            {"/quorina/save_booking_backup.php", &GlobalConstant::nSaveBookingBackupURL, json({{"result", 1}})},
            {"/quorina/doctor_schedule_detail.php", &GlobalConstant::nDoctorScheduleDetailsURL,
             json({{"result", 1},
                   {"date", "2015-06-01"},
                   {"begintime", "09:00"},
                   {"duration", 30},
                   {"price", 50},
                   {"remark", "视频问诊"}})},
            {"/quorina/add_booking_schedule.php", &GlobalConstant::nAddBookingScheduleURL, json({{"result", 1}})},
            {"/quorina/modify_booking_schedule.php", &GlobalConstant::nModifyBookingScheduleURL, json({{"result", 1}})},
            {"/quorina/delete_booking_schedule.php", &GlobalConstant::nDeleteBookingScheduleURL, json({{"result", 1}})},
            {"/quorina/add_picture.php", &GlobalConstant::nDoctorPictureSaveURL,
             json({{"result", 1}, {"id", 9}, {"picture", m_server->url(QStringLiteral("/stored.jpg"))}})},
        };
    }

    static QMap<QString, MakeScreen> screens()
    {
        return {
            {"untreated list", &TestBookingFaults::untreatedList}, {"schedule list", &TestBookingFaults::scheduleList},
            {"booking detail", &TestBookingFaults::bookingDetail}, {"symptoms", &TestBookingFaults::symptoms},
            {"memo load", &TestBookingFaults::memoLoad},           {"memo save", &TestBookingFaults::memoSave},
            {"slot load", &TestBookingFaults::slotLoad},           {"slot add", &TestBookingFaults::slotAdd},
            {"slot change", &TestBookingFaults::slotChange},       {"slot delete", &TestBookingFaults::slotDelete},
            {"picture upload", &TestBookingFaults::pictureUpload}};
    }

    // The screen's script, address and good answer from the table above.
    FaultScreen requestOf(const QString& script) const
    {
        // Matches by the end of the path, so callers can leave out the folder. A name that fits no
        // entry would leave the screen without script, address and reply.
        FaultScreen screen;
        for (const Script& s : scripts())
            if (s.path.endsWith(script)) {
                screen.script = s.path;
                screen.address = s.address;
                screen.goodReply = s.good;
            }
        return screen;
    }

    // A reply that passes the truth rule is a success, whatever else it holds: the screen says so.
    static void expectSuccessToast(FaultScreen& screen, const QString& toast)
    {
        // Some faults still deliver a reply that counts as success. Only for these is the toast
        // expected; the others get no entry.
        for (Fault fault : FaultTable::all())
            if (FaultTable::reachesSuccess(fault))
                screen.toastFor.insert(fault, toast);
    }

    // --- the booking tab: both lists ask when it first shows ---

    void openTab() { GlobalConstant::myContentWin->initContentWin(ContentWin::VIDEO_PAGE); }

    FaultScreen untreatedList()
    {
        FaultScreen screen = requestOf("doctor_booking_search.php");
        screen.send = [this] { openTab(); };
        // The tab stays, its bar switches to the schedule.
        screen.ready = [] {
            return videoWin() && alive(videoWin()->untreatedList()) && videoWin()->topBar()->allBookingBn->isActive();
        };
        // The list is looked up when the retry runs, not when the screen is described, because the
        // tab does not exist yet at that point.
        screen.retry = [this] { tapRetry(videoWin()->untreatedList()); };
        // Exactly one row is expected: a retry that added its rows to old ones would show more. A
        // missing page counts as no rows and so as not recovered.
        screen.recovered = [] {
            const QList<BookingInfoCell*> rows =
                videoWin() ? videoWin()->untreatedList()->rows() : QList<BookingInfoCell*>();
            return rows.size() == 1 && rows.first()->bookingId() == 57;
        };
        return screen;
    }

    // The way back a failed list offers: a tap on its retry prompt.
    void tapRetry(BookingDataList* list)
    {
        RetryPrompt* prompt = list->loader()->retryPrompt();
        QVERIFY2(prompt, "a failed list shows the retry prompt");
        m_f->click(prompt->area);
    }

    FaultScreen scheduleList()
    {
        FaultScreen screen = requestOf("doctor_schedule_list.php");
        screen.send = [this] { openTab(); };
        screen.ready = [] {
            return videoWin() && alive(videoWin()->scheduleList()) &&
                   videoWin()->topBar()->pendingBookingBn->isActive();
        };
        // The tab opens on the untreated list. The schedule has to be brought in and its slide
        // finished before its prompt can be tapped.
        screen.retry = [this] {
            videoWin()->initVideoWin(VideoWin::SCHEDULE_LIST);
            m_f->clock().advance(SLIDE_MS);
            tapRetry(videoWin()->scheduleList());
        };
        screen.recovered = [] {
            const QList<BookingInfoCell*> rows =
                videoWin() ? videoWin()->scheduleList()->rows() : QList<BookingInfoCell*>();
            // The reply gives sid as the number 9, while the cell hands the slot id out as text;
            // the booking id in the other list stays a number.
            return rows.size() == 1 && rows.first()->slotId() == QStringLiteral("9");
        };
        return screen;
    }

    // --- the booking detail and its sub-screens ---

    static EditBookingWin* detail() { return qobject_cast<EditBookingWin*>(GlobalConstant::myEditBookingWin.data()); }

    void openDetail()
    {
        GlobalConstant::mySecondWin->openWin(new EditBookingWin(57));
        m_f->clock().advance(SLIDE_MS);
    }

    // Nothing is cached: the way to ask again is to open the screen again.
    void reopen(Node* shown, const std::function<void()>& open)
    {
        // A sub-screen closes itself, another window is closed the way the back key does it, and
        // with null there is nothing to close. The slide and the deferred deletions are finished
        // before opening again, so the lookups cannot find the old window in place of the new one.
        if (auto* sub = qobject_cast<SubScreenWin*>(shown))
            sub->clearWin();
        else if (shown)
            SecondLayerWin::closeAsBack(shown);
        m_f->clock().advance(SLIDE_MS);
        AppFixture::flushDeletes();
        open();
    }

    FaultScreen bookingDetail()
    {
        FaultScreen screen = requestOf("booking_detail.php");
        screen.send = [this] { openDetail(); };
        // Even with no booking loaded, the way to the symptoms and to the memo has to stay open.
        screen.ready = [] {
            return alive(detail()) && detail()->diseaseBn->isActive() && detail()->memoBn->isActive();
        };
        screen.retry = [this] { reopen(detail(), [this] { openDetail(); }); };
        // The day is the part of "2015-06-01 09:30" before the blank, and the numeric uid 88 is
        // held as text.
        screen.recovered = [] {
            return alive(detail()) && detail()->dayTxt->text() == QStringLiteral("2015-06-01") &&
                   detail()->uid() == QStringLiteral("88");
        };
        return screen;
    }

    FaultScreen symptoms()
    {
        FaultScreen screen = requestOf("booking_description.php");
        // The window enters the third layer by itself, so creating it is all that sending takes.
        // The same function serves for the retry.
        const auto open = [] { new SymptomDescWin(57); };
        screen.send = open;
        screen.ready = [] {
            const auto* win = topOfThirdLayer<SymptomDescWin>();
            return alive(win) && win->backBn->isActive();
        };
        screen.retry = [this, open] { reopen(topOfThirdLayer<SymptomDescWin>(), open); };
        // The text alone is not enough: the one picture of the scripted description must have its
        // thumbnail as well.
        screen.recovered = [] {
            const auto* win = topOfThirdLayer<SymptomDescWin>();
            return alive(win) && win->contentTxt->text() == QStringLiteral("活动后胸闷气短") &&
                   win->mPictureList->numChildren() == 1;
        };
        return screen;
    }

    FaultScreen memoLoad()
    {
        FaultScreen screen = requestOf("doctor_booking_backup.php");
        const auto open = [] { new PreDiagnosisMemo(57); };
        screen.send = open;
        // Closable, and saving stays inert: no unseen memo is overwritten.
        screen.ready = [] {
            const auto* memo = topOfThirdLayer<PreDiagnosisMemo>();
            // Either the memo is loaded, as after a fault that still delivers a good reply, or its
            // save button must be inactive. Cancelling has to work in both cases.
            return alive(memo) && memo->cancelBn->isActive() && (memo->isLoaded() || !memo->saveBn->isActive());
        };
        screen.retry = [this, open] { reopen(topOfThirdLayer<PreDiagnosisMemo>(), open); };
        screen.recovered = [] {
            const auto* memo = topOfThirdLayer<PreDiagnosisMemo>();
            return alive(memo) && memo->isLoaded() && memo->contentTxt->text() == QStringLiteral("既往高血压");
        };
        return screen;
    }

    FaultScreen memoSave()
    {
        FaultScreen screen = requestOf("save_booking_backup.php");
        expectSuccessToast(screen, QStringLiteral("保存预诊备忘内容成功"));
        // The memo loads here with the good reply, before any fault is run, so the fault meets the
        // save request and not the load.
        const QPointer<PreDiagnosisMemo> memo = new PreDiagnosisMemo(57);
        if (!AppFixture::waitFor([memo] { return memo->isLoaded(); }))
            QTest::qFail("the memo did not load", __FILE__, __LINE__);
        // The typed text differs from the loaded memo, and the typed callback reads it back, so
        // text lost to a failed save can be detected.
        memo->contentTxt->setText(QStringLiteral("复诊时询问夜间症状\n注意服药依从性"));
        screen.send = [this, memo] { m_f->click(memo->saveBn); };
        screen.typed = [memo] { return memo ? memo->contentTxt->text() : QString(); };
        screen.ready = [memo] { return alive(memo) && memo->saveBn->isActive(); };
        // Saved: the memo closes.
        screen.recovered = [memo] { return !alive(memo); };
        return screen;
    }

    // --- the slot windows ---

    static EditScheduleWin* slotEditor()
    {
        return qobject_cast<EditScheduleWin*>(GlobalConstant::myEditScheduleWin.data());
    }

    void openSlotEditor()
    {
        GlobalConstant::mySecondWin->openWin(new EditScheduleWin(QStringLiteral("9")));
        m_f->clock().advance(SLIDE_MS);
    }

    // The editor of slot 9, loaded, with the doctor's changes typed in.
    bool openChangedSlot()
    {
        openSlotEditor();
        // Waits for the date to appear and then for the remaining requests to end. Otherwise a
        // late reply could overwrite the values typed next.
        if (!AppFixture::waitFor([] { return !slotEditor()->form()->dayTxt->text().isEmpty(); }) ||
            !AppFixture::settled())
            return false;
        fill(slotEditor()->form(), TypedSlot);
        return true;
    }

    FaultScreen slotLoad()
    {
        FaultScreen screen = requestOf("doctor_schedule_detail.php");
        screen.send = [this] { openSlotEditor(); };
        screen.ready = [] { return alive(slotEditor()) && slotEditor()->saveBn->isActive(); };
        screen.retry = [this] { reopen(slotEditor(), [this] { openSlotEditor(); }); };
        // Duration and price stand in the form as plain numbers, "30" and "50", without the units
        // that the booking detail adds.
        screen.recovered = [] {
            return alive(slotEditor()) &&
                   textsOf(slotEditor()->form()) == QStringList({"2015-06-01", "09:00", "30", "50", "视频问诊"});
        };
        return screen;
    }

    FaultScreen slotAdd()
    {
        FaultScreen screen = requestOf("add_booking_schedule.php");
        expectSuccessToast(screen, QStringLiteral("订单添加成功"));
        const QPointer<IncreaseTimeWin> win = new IncreaseTimeWin();
        // A new slot has nothing to load, so the fields can be filled at once.
        fill(win->form(), TypedSlot);
        screen.send = [this, win] { m_f->click(win->form()->saveBn); };
        // The five texts are joined into one string, so a single comparison covers the whole form.
        // A closed window gives an empty string.
        screen.typed = [win] { return textsOf(win ? win->form() : nullptr).join('|'); };
        // The window can still exist while it closes, so being alive does not yet mean being
        // usable. For the same reason recovered accepts a window that is closing as well as one
        // that has gone.
        screen.ready = [win] { return alive(win) && !win->isClosing() && win->form()->saveBn->isActive(); };
        screen.recovered = [win] { return !alive(win) || win->isClosing(); };
        return screen;
    }

    // A changed or deleted slot closes its editor.
    FaultScreen slotEdit(const QString& script, const QString& done, const std::function<void()>& send)
    {
        // Changing and deleting share this setup and differ in script, toast and clicks. The slot
        // is loaded and changed before the send, so both start from typed values that a fault must
        // not lose.
        FaultScreen screen = requestOf(script);
        expectSuccessToast(screen, done);
        if (!openChangedSlot())
            QTest::qFail("the slot did not load", __FILE__, __LINE__);
        const QPointer<EditScheduleWin> win = slotEditor();
        screen.send = send;
        screen.typed = [win] { return textsOf(win ? win->form() : nullptr).join('|'); };
        screen.ready = [win] { return alive(win) && win->saveBn->isActive() && win->deleteBn->isActive(); };
        // Besides the window itself, the shared pointer must be cleared, or other code would still
        // take the editor for open.
        screen.recovered = [win] { return !alive(win) && GlobalConstant::myEditScheduleWin.isNull(); };
        return screen;
    }

    FaultScreen slotChange()
    {
        return slotEdit("modify_booking_schedule.php", QStringLiteral("修改成功"),
                        [this] { m_f->click(slotEditor()->saveBn); });
    }

    FaultScreen slotDelete()
    {
        // The first click only brings up the confirmation; the request leaves after its OK button
        // has been clicked. The confirm window is looked up between the two clicks because it does
        // not exist before the first.
        return slotEdit("delete_booking_schedule.php", QStringLiteral("删除成功"), [this] {
            m_f->click(slotEditor()->deleteBn);
            m_f->click(GlobalConstant::myConfirmWin->mConfirmOK());
        });
    }

    // --- a picture chosen in the chooser, uploaded for a caller ---

    FaultScreen pictureUpload()
    {
        FaultScreen screen = requestOf("add_picture.php");
        if (!m_dir.isValid())
            QTest::qFail("no folder for the picture", __FILE__, __LINE__);
        const QString file = m_dir.filePath(QStringLiteral("photo.jpg"));
        // The upload decodes the file before sending it, so a real JPEG is written; a dummy file
        // would fail before any request was made.
        QImage(1600, 1200, QImage::Format_RGB32).save(file, "JPEG");
        // Stands for the screen that wants the picture. Chooser and upload are both bound to its
        // lifetime.
        auto* caller = new Node(GlobalConstant::myThirdWin);
        // The test object is shared by all rows, so an address left from an earlier upload would
        // count as success here.
        m_uploaded.clear();
        const QPointer<Node> host = caller;
        screen.send = [this, host, file] {
            // The chooser hands the picked file to this callback, which starts the upload. The
            // stored address then arrives in m_uploaded, or an empty string if the reply holds no
            // picture.
            auto* chooser = new CameraWin(GlobalConstant::myThirdWin, host->lifetime(), [this, host](const QString& f) {
                PictureUpload::start(
                    f, PictureUpload::toColumn(), host->lifetime(),
                    [this](const ColumnReplies::StoredPicture& reply) {
                        m_uploaded = reply.picture ? reply.picture->url : QString();
                    },
                    PictureUpload::DecodeFailure::Toast);
            });
            m_f->click(chooser->mPhoto);
            // The fake picker answers in place of the system's chooser, so the result comes at a
            // moment the test controls.
            m_picker.answer({MediaPicker::Outcome::Picked, file});
            // Decoded on a worker: the request starts once the picture is ready.
            AppFixture::waitFor([] { return GetNetData::liveCount() > 0; });
        };
        // This request has no window of its own, so ready means that the caller is still there and
        // no overlay is left covering the app.
        screen.ready = [host] { return alive(host) && !FaultCheck::overlayShown(); };
        screen.recovered = [this] { return m_uploaded == m_server->url(QStringLiteral("/stored.jpg")); };
        return screen;
    }

    std::unique_ptr<AppFixture> m_f;
    std::unique_ptr<ScriptedHttpServer> m_server;
    FakeMediaPicker m_picker;
    ServiceSlot<MediaPicker>::Installed m_pickerInstalled;
    // One folder serves all rows; each upload writes the same file name again, and the folder is
    // removed together with the test object.
    QTemporaryDir m_dir;
    QString m_uploaded;
};

// Supplies main() and runs the private slots as tests. The moc output included below is needed
// because the class is defined in this source file.
QTEST_MAIN(TestBookingFaults)
#include "tst_booking_faults.moc"
