/*
 * Drives the joined app against a data server process and checks what a screen reader is told and
 * what keys alone can do. One server lasts for the whole class, while startApp() and cleanup()
 * give each test its own app. The tree checks flatten the window's accessible tree into Spoken
 * records through walk(), which gathers broken links on the way. The keyboard checks press Tab
 * through tabUntil() until the wanted control holds the focus, then send the key that works it.
 * Tests advance the fixture's clock to get through slides, and wait separately for the server's
 * answers.
 */
#include "AppFixture.h"
#include "AppSteps.h"
#include "DataServerProcess.h"
#include "JoinedApp.h"

#include "FaultCheck.h"
#include "Main.h"
#include "RecordingWebView.h"
#include "display/Accessibility.h"
#include "display/Frames.h"
#include "display/KeyboardNavigator.h"
#include "display/Label.h"
#include "display/TextEntry.h"
#include "display/TouchArea.h"
#include "login/LoginWin.h"
#include "login/RememberedSignIn.h"
#include "static/DatePickerWin.h"
#include "static/GlobalConstant.h"
#include "static/TimePicker.h"
#include "static/pickers/CalendarGrid.h"
#include "static/pickers/TimeWheel.h"
#include "static/widgets/ListContent.h"
#include "store/LocalStore.h"
#include "text/NativeTextField.h"
#include "text/SoftKeyboard.h"
#include "win/ConfirmWin.h"
#include "win/ContentWin.h"
#include "win/FooterWin.h"
#include "win/HeaderWin.h"
#include "win/content/MoreSettingsWin.h"
#include "win/content/Pages.h"
#include "win/content/PersonalConsultingCell.h"
#include "win/content/PersonalConsultingList.h"
#include "win/content/PersonalWin.h"
#include "win/content/ReplyWin.h"
#include "win/header/NewPageWin.h"
#include "win/header/newPage/IncreaseTimeWin.h"
#include "win/secondWin/DialogServiceWin.h"
#include "win/secondWin/SecondLayerWin.h"
#include "win/secondWin/dialog/DialogFooter.h"
#include "win/secondWin/dialog/DialogItem.h"
#include "win/secondWin/schedule/ScheduleForm.h"

#include <QAccessible>
#include <QTemporaryDir>
#include <QtTest>

// What a screen reader finds in the joined app: the window's accessible tree
// as assistive technologies walk it, on every tab and in a patient's dialog.

namespace {

constexpr qint64 FRAME = ManualScheduler::FRAME_MS;
// The patient whose dialog holds 48 messages.
const QString LongDialog = QStringLiteral("1");

// One node of the tree as a screen reader reads it.
struct Spoken {
    QAccessible::Role role;
    QString name;
    QAccessible::State state;
    // A node B under A under the window has the path "window/A"; B's own name is not in it. An
    // ancestor without a name leaves an empty piece, as in "window/".
    QString path; // where it is: the names of its ancestors
    // Filled by isActionable(); a node with this set must have a name.
    bool actionable;
    QString kind; // the class of the object behind it and where it is drawn
};

// Offering an action is enough, but so is the role alone: a button, tab or text field that offers
// no action at the moment still has to be named.
bool isActionable(QAccessibleInterface* node)
{
    QAccessibleActionInterface* actions = node->actionInterface();
    return (actions && !actions->actionNames().isEmpty()) || node->role() == QAccessible::Button ||
           node->role() == QAccessible::PageTab || node->role() == QAccessible::EditableText;
}

// Walks the tree below `node` depth first; every child must name `node` as its parent.
void walk(QAccessibleInterface* node, const QString& path, QList<Spoken>* spoken, QStringList* broken)
{
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        // Noted and passed over, since there is nothing to read or descend into; the siblings
        // after it are still walked.
        if (!child || !child->isValid()) {
            broken->append(path + QStringLiteral(": child %1 missing").arg(i));
            continue;
        }
        // The link is checked in both directions, because assistive technologies also go up to the
        // parent and across by index. A node that fails is still recorded and walked, so one bad
        // link does not hide what lies below it.
        if (child->parent() != node || node->indexOfChild(child) != i)
            broken->append(
                path + QStringLiteral(": child %1 (%2) has another parent").arg(i).arg(child->text(QAccessible::Name)));
        const QString name = child->text(QAccessible::Name);
        const QString kind = QStringLiteral("%1 at %2,%3")
                                 .arg(QString::fromLatin1(child->object()->metaObject()->className()))
                                 .arg(child->rect().x())
                                 .arg(child->rect().y());
        // Recorded before its children are walked, so the list is in tree order. The tests that
        // compare the tabs by position rest on this.
        spoken->append({child->role(), name, child->state(), path, isActionable(child), kind});
        walk(child, path + QLatin1Char('/') + name, spoken, broken);
    }
}

QString described(const Spoken& s)
{
    return QStringLiteral("%1 under %2 (role %3, %4)").arg(s.name, s.path).arg(int(s.role)).arg(s.kind);
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Started once for all tests, so what one test writes to the server, such as the message
        // and the slot of keyboardOnlySession(), is still there for the tests after it.
        m_server = std::make_unique<DataServerProcess>();
        QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
        QVERIFY(m_server->runCommand({"simulate", "message", "--patient", "3", "--text", "血压又高了"}));
    }

    // Qt Test runs this after every test function and every data row, failed ones too, so the next
    // startApp() finds no app left over.
    void cleanup() { stopApp(); }

    // Every control has a role and a name, every text its words, and the
    // footer's tabs say which one is open.
    void treeOnEveryScreen_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("checkedTab");
        QTest::addColumn<bool>("dialog");
        QTest::newRow("home") << int(ContentWin::HOME_PAGE) << "诊所" << false;
        QTest::newRow("column") << int(ContentWin::COLUMN_PAGE) << "专栏" << false;
        QTest::newRow("consultations") << int(ContentWin::REPLY_PAGE) << "咨询" << false;
        QTest::newRow("bookings") << int(ContentWin::VIDEO_PAGE) << "预约" << false;
        QTest::newRow("personal centre") << int(ContentWin::PERSONAL_PAGE) << "我的" << false;
        QTest::newRow("patient dialog") << int(ContentWin::REPLY_PAGE) << "咨询" << true;
    }

    void treeOnEveryScreen()
    {
        QFETCH(int, page);
        QFETCH(QString, checkedTab);
        QFETCH(bool, dialog);
        startApp(true);
        openTab(page);
        if (dialog)
            QVERIFY(openDialog());

        // Broken links are checked before names: a subtree that could not be reached would
        // otherwise just be absent from the list and its controls never judged.
        QStringList broken;
        const QList<Spoken> tree = spokenTree(&broken);
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char('\n'))));
        QStringList unnamed;
        for (const Spoken& s : tree) {
            // A missing role is wrong for any node, but a missing name only for something that can
            // be acted on or a piece of text; a mere container may stay unnamed. Trimming makes a
            // name of blanks count as none.
            if (s.role == QAccessible::NoRole ||
                ((s.actionable || s.role == QAccessible::StaticText) && s.name.trimmed().isEmpty()))
                unnamed.append(described(s));
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
        // The page's own controls are there, not only the bars.
        QVERIFY(std::ranges::count_if(tree, [](const Spoken& s) { return s.actionable; }) > FooterWin::TAB_COUNT + 2);

        QStringList tabs;
        QStringList checked;
        for (const Spoken& s : tree) {
            if (s.role != QAccessible::PageTab)
                continue;
            // Cuts the badge's count off at the full-width comma: "咨询，3条未读" becomes "咨询", and a
            // name without the comma stays whole. The result therefore does not depend on how many
            // messages the server holds.
            tabs.append(s.name.section(QStringLiteral("，"), 0, 0));
            if (s.state.checkable && s.state.checked)
                checked.append(s.name.section(QStringLiteral("，"), 0, 0));
        }
        // Compares order as well as content: the tabs must come in the tree as listed here, with
        // the home page's 诊所 in the middle.
        QCOMPARE(tabs, QStringList({"专栏", "咨询", "诊所", "预约", "我的"}));
        // Comparing whole lists means exactly one tab may be checked; none or two would fail as
        // surely as the wrong one.
        QCOMPARE(checked, QStringList{checkedTab});

        if (dialog) {
            for (const QString& control : {"返回", "语音", "更多"})
                QVERIFY2(has(tree, QAccessible::Button, control), qPrintable(control));
            QVERIFY(has(tree, QAccessible::EditableText, QStringLiteral("输入消息")));
            QVERIFY(std::ranges::any_of(tree, [](const Spoken& s) { return s.role == QAccessible::List; }));
            // openDialog() returned with 20 rows loaded, so ten list items is a lower bound with
            // room to spare, not the expected count.
            QVERIFY(std::ranges::count_if(tree, [](const Spoken& s) { return s.role == QAccessible::ListItem; }) >= 10);
        }
    }

    // The sign-in form's fields float above the scene; they are read with what they ask for.
    void loginFieldsAreNamed()
    {
        startApp(false);
        m_f->clock().advance(2 * LoginWin::READY_CHECK_MS);
        QStringList broken;
        const QList<Spoken> tree = spokenTree(&broken);
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char('\n'))));
        QVERIFY(has(tree, QAccessible::EditableText, QStringLiteral("账户名")));
        QVERIFY(has(tree, QAccessible::EditableText, QStringLiteral("密码")));
        QVERIFY(has(tree, QAccessible::Button, QStringLiteral("登录")));
        // Tests the flag both ways: the password field must carry it and the other text fields
        // must not. The state is a bit field, which QCOMPARE cannot take by reference, hence the
        // bool().
        for (const Spoken& s : tree)
            if (s.role == QAccessible::EditableText)
                QCOMPARE(bool(s.state.passwordEdit), s.name == QStringLiteral("密码"));
    }

    // A tab with a badge says its count; without one, only its caption.
    void tabNamesSayTheirCounts_data()
    {
        QTest::addColumn<int>("messages");
        QTest::addColumn<int>("bookings");
        QTest::addColumn<QString>("consultations");
        QTest::addColumn<QString>("bookingTab");
        QTest::newRow("both counted") << 3 << 2 << "咨询，3条未读"
                                      << "预约，2个新预约";
        QTest::newRow("none") << 0 << 0 << "咨询"
                              << "预约";
        QTest::newRow("messages only") << 12 << 0 << "咨询，12条未读"
                                       << "预约";
    }

    void tabNamesSayTheirCounts()
    {
        QFETCH(int, messages);
        QFETCH(int, bookings);
        startApp(true);
        FooterWin* footer = GlobalConstant::myFooterWin;
        QVERIFY(footer);
        // The footer's own request answers late: the counts it shows are those stored before the press.
        footer->messageNum = messages;
        footer->newBookingNum = bookings;
        m_f->click(footer->tabArea(ContentWin::PERSONAL_PAGE));
        QStringList broken;
        QStringList names;
        for (const Spoken& s : spokenTree(&broken))
            if (s.role == QAccessible::PageTab)
                names.append(s.name);
        // Places 1 and 3 are 咨询 and 预约 in the tab order that treeOnEveryScreen() checks. value()
        // gives an empty string when there are too few tabs, so the comparison fails instead of
        // reading past the end.
        QTEST(names.value(1), "consultations");
        QTEST(names.value(3), "bookingTab");
    }

    // A dimmed button reads as unavailable and its press does nothing; a
    // control under the shown window is not pressed through the tree.
    void pressesOnlyWhatAFingerReaches()
    {
        startApp(true);
        openTab(ContentWin::REPLY_PAGE);
        QVERIFY(openDialog());
        auto* win = qobject_cast<DialogServiceWin*>(GlobalConstant::myDialogWin.data());
        // Asked for by its item and not looked up in the window's tree, so the test gets hold of
        // the covered tab whether or not the tree still lists it.
        QAccessibleInterface* underDialog =
            QAccessible::queryAccessibleInterface(GlobalConstant::myFooterWin->tabArea(ContentWin::HOME_PAGE));
        QVERIFY(underDialog);
        underDialog->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Gives a page change or a closing dialog time to happen; checking straight after the
        // press could pass merely because nothing had moved yet.
        m_f->clock().advance(SLIDE);
        QCOMPARE(GlobalConstant::myDialogWin.data(), win);
        QCOMPARE(GlobalConstant::myContentWin->myShowPageId, ContentWin::REPLY_PAGE);

        // The dialog's own back button is pressed through the tree like a tap.
        QAccessibleInterface* back = nullptr;
        // More than one node can carry this name. Disabled ones are passed over, and of the
        // enabled ones the last in tree order is taken.
        for (QAccessibleInterface* i : interfacesNamed(QStringLiteral("返回")))
            if (i->state().disabled == false)
                back = i;
        QVERIFY(back);
        back->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        m_f->clock().advance(DialogServiceWin::CLOSE_MS + 4 * FRAME + 400);
        QVERIFY(!GlobalConstant::myDialogWin);
    }

    // Keys alone, from the login screen to signing out: every step is Tab to a
    // control, then Space or Enter, or typing into the field Tab reached.
    void keyboardOnlySession()
    {
        startApp(false);
        auto* login = qobject_cast<LoginWin*>(GlobalConstant::myLoginWin.data());
        QVERIFY(login);
        m_f->clock().advance(2 * LoginWin::READY_CHECK_MS);
        QVERIFY(AppFixture::settled());
        QVERIFY(tabTo(login->txtUID->focusItem(), "the account field"));
        typeKeys(*m_f, DataServerProcess::demoUser());
        QVERIFY(tabTo(login->txtPWD->focusItem(), "the password field"));
        typeKeys(*m_f, DataServerProcess::demoPassword());
        QVERIFY(tabTo(login->loginbn, "登录"));
        key(Qt::Key_Space);
        QVERIFY(AppFixture::waitFor([] { return !GlobalConstant::myLoginWin; }, 10000));
        // The login window's going and the doctor's details are waited for separately, as the
        // pages opened next are used only once both have happened.
        QVERIFY(AppFixture::waitFor([] { return GlobalConstant::myDoctorInfo.has_value(); }));
        settle();

        // A patient's dialog from the consultation list; a message typed and sent.
        QVERIFY(tabTo(GlobalConstant::myFooterWin->tabArea(ContentWin::REPLY_PAGE), "咨询"));
        key(Qt::Key_Return);
        settle();
        auto* page = qobject_cast<ReplyWin*>(GlobalConstant::myReplyWin.data());
        QVERIFY(page);
        QVERIFY(AppFixture::settled());
        m_f->clock().advance(FRAME);
        // Any patient's row will do here, so the search goes by class and not by id. The focus may
        // sit on a node inside the row, which is why the predicate climbs the parents until it
        // meets a cell or runs out.
        QVERIFY(focusOn(
            [](const Node* n) {
                for (; n; n = n->parentNode())
                    if (qobject_cast<const PersonalConsultingCell*>(n))
                        return true;
                return false;
            },
            "a patient's row"));
        key(Qt::Key_Return);
        m_f->clock().advance(SecondLayerWin::OPEN_MS + 3 * DialogFooter::SWITCH_MS + 2 * FRAME);
        auto* win = qobject_cast<DialogServiceWin*>(GlobalConstant::myDialogWin.data());
        QVERIFY(win);
        QVERIFY(AppFixture::settled());
        const QString text = QStringLiteral("keys only");
        QVERIFY(tabTo(win->mDialogFooter->mDialogFooterText.txtDialog, "the message field"));
        typeKeys(*m_f, text);
        QVERIFY(tabTo(win->mDialogFooter->mDialogFooterText.mDialogTextSend, "发送"));
        m_f->saveScreenshot(QStringLiteral("focus-ring.png"));
        key(Qt::Key_Space);
        // The row must be the last one and hold the typed words, so older messages in the dialog
        // cannot satisfy the wait. The emptiness check comes first because last() needs a row.
        QVERIFY(AppFixture::waitFor([&] { return !win->rows().isEmpty() && win->rows().last()->myContent() == text; }));

        // A voice message: Space held on 按住说话 records until its release, then it is sent.
        // The server's clock moves on first, so that it is a second newer than the text.
        AppFixture::waitFor([] { return false; }, 1100);
        DialogFooter* footer = win->mDialogFooter;
        QVERIFY(tabTo(footer->mDialogFooterText.mBnVoice, "语音"));
        key(Qt::Key_Space);
        m_f->clock().advance(3 * (DialogFooter::SWITCH_MS + FRAME));
        QVERIFY(tabTo(footer->mDialogFooterVoice.recordArea, "按住说话"));
        // Taken before recording starts; the voice message is recognised by the row count going up
        // by one.
        const qsizetype beforeVoice = win->rows().size();
        // Press and release are sent apart, since key() does both at once and would leave nothing
        // to record. The clock moves 2000 ms between them, which is how long the key is held.
        QTest::keyPress(&m_f->window(), Qt::Key_Space);
        m_f->clock().advance(2000);
        // The button shows frame 2 while held and goes back to frame 1 on release, before the
        // clock moves again.
        QCOMPARE(footer->mDialogFooterVoice.mBnVoiceRecord->currentFrame(), 2);
        QTest::keyRelease(&m_f->window(), Qt::Key_Space);
        QCOMPARE(footer->mDialogFooterVoice.mBnVoiceRecord->currentFrame(), 1);
        // Sending needs both the app's clock and the server's answer, so each round moves the
        // clock 100 ms and then waits up to 100 ms for the row. A hundred rounds bound it at 10 s
        // of app time.
        for (int i = 0; i < 100 && win->rows().size() == beforeVoice; ++i) {
            m_f->clock().advance(100);
            AppFixture::waitFor([&] { return win->rows().size() > beforeVoice; }, 100);
        }
        QCOMPARE(win->rows().size(), beforeVoice + 1);
        QCOMPARE(win->rows().last()->myType(), int(DialogItem::VOICE));
        // The back button is the header's and not a member of the dialog, so it is found by the
        // name a screen reader would say.
        QVERIFY(focusOn([](const Node* n) { return Accessibility::nameOf(n) == QStringLiteral("返回"); }, "返回"));
        key(Qt::Key_Space);
        m_f->clock().advance(DialogServiceWin::CLOSE_MS + HeaderWin::CAPTION_MS + 3 * FRAME);
        QVERIFY(!GlobalConstant::myDialogWin);

        // A slot from the header's menu: date and time from the pickers, figures typed.
        QVERIFY(tabTo(GlobalConstant::myHeaderWin->addBn, "新建"));
        key(Qt::Key_Space);
        m_f->clock().advance(SLIDE);
        auto* menu = qobject_cast<NewPageWin*>(GlobalConstant::myNewPageWin.data());
        QVERIFY(menu);
        QVERIFY(tabTo(menu->addTimeBn, "the slot entry"));
        key(Qt::Key_Space);
        m_f->clock().advance(SLIDE);
        auto* add = qobject_cast<IncreaseTimeWin*>(menu->timeWin.data());
        QVERIFY(add);
        ScheduleForm* form = add->form();
        QVERIFY(tabTo(form->mSelectDate, "the date"));
        key(Qt::Key_Space);
        m_f->clock().advance(SLIDE);
        auto* datePicker = qobject_cast<DatePickerWin*>(GlobalConstant::myDatePickerWin.data());
        QVERIFY(datePicker);
        // Going to next month makes the chosen day lie ahead whatever today is, and the 28th
        // exists in every month, February included.
        QVERIFY(tabTo(datePicker->mCalendar->nextBn, "next month"));
        key(Qt::Key_Space);
        m_f->clock().advance(FRAME);
        QVERIFY(tabTo(datePicker->mCalendar->dayCell(28), "the 28th"));
        key(Qt::Key_Space);
        m_f->clock().advance(SLIDE);
        QVERIFY(form->dayTxt->text().endsWith(QStringLiteral("-28")));
        QVERIFY(tabTo(form->mSelectTime, "the time"));
        key(Qt::Key_Space);
        m_f->clock().advance(SLIDE);
        auto* timePicker = qobject_cast<TimePicker*>(GlobalConstant::myTimePickerWin.data());
        QVERIFY(timePicker);
        // The arrow keys turn the wheel Tab reached, a notch a press.
        QVERIFY(tabTo(timePicker->hourWheel->control(), "the hour wheel"));
        // The starting hour is not fixed, so the test compares with what the wheel showed. Down
        // goes one hour on, and from 23 the remainder by 24 gives 0.
        const int hour = timePicker->hour();
        key(Qt::Key_Down);
        m_f->clock().advance(SLIDE);
        QCOMPARE(timePicker->hour(), (hour + 1) % 24);
        // Turning back undoes the step, so the slot is saved with the hour first offered.
        key(Qt::Key_Up);
        m_f->clock().advance(SLIDE);
        QCOMPARE(timePicker->hour(), hour);
        QVERIFY(tabTo(timePicker->bnOK, "确定"));
        key(Qt::Key_Space);
        m_f->clock().advance(SLIDE);
        QVERIFY(!form->beginTimeTxt->text().isEmpty());
        QVERIFY(tabTo(form->durationTxt, "the duration"));
        typeKeys(*m_f, QStringLiteral("30"));
        QVERIFY(tabTo(form->priceTxt, "the fee"));
        typeKeys(*m_f, QStringLiteral("50"));
        // Both fields are read back only after both were typed, which also shows that the second
        // figure did not land in the first field.
        QCOMPARE(form->durationTxt->text(), QStringLiteral("30"));
        QCOMPARE(form->priceTxt->text(), QStringLiteral("50"));
        QVERIFY(tabTo(form->saveBn, "保存"));
        key(Qt::Key_Space);
        QVERIFY(AppFixture::waitFor([] { return FaultCheck::toastText() == QStringLiteral("订单添加成功"); }));
        QVERIFY(AppFixture::settled());
        m_f->clock().advance(SLIDE);
        // The slot's window closes by itself after saving, but the menu under it stays open and
        // needs its own button.
        QVERIFY(!menu->timeWin);
        QVERIFY(tabTo(menu->exitBn, "the menu's close button"));
        key(Qt::Key_Space);
        m_f->clock().advance(SLIDE);
        QVERIFY(!GlobalConstant::myNewPageWin);

        // Signing out from the personal centre, the question answered with keys.
        QVERIFY(tabTo(GlobalConstant::myFooterWin->tabArea(ContentWin::PERSONAL_PAGE), "我的"));
        key(Qt::Key_Space);
        settle();
        auto* personal = qobject_cast<PersonalWin*>(GlobalConstant::myPersonalWin.data());
        QVERIFY(personal);
        QVERIFY(AppFixture::settled());
        QVERIFY(tabTo(personal->logoutBn, "退出登录"));
        key(Qt::Key_Space);
        QVERIFY(GlobalConstant::myConfirmWin);
        QVERIFY(tabTo(GlobalConstant::myConfirmWin->mConfirmOK(), "确定"));
        key(Qt::Key_Return);
        // Lets the closing question and the sign-out run on the app's clock before the wait for
        // the login window.
        m_f->clock().advance(3000);
        QVERIFY(AppFixture::waitFor([] { return bool(GlobalConstant::myLoginWin); }));
        // The login window coming back is not enough: the signed-in doctor's id must be gone too.
        QCOMPARE(GlobalConstant::myDoctorID, QString());
    }

    // Tab goes round the controls of the top window only, in reading order,
    // and Shift+Tab goes back the same way.
    void tabStaysInTheTopWindow()
    {
        startApp(true);
        openTab(ContentWin::REPLY_PAGE);
        QVERIFY(openDialog());
        KeyboardNavigator* keys = KeyboardNavigator::instance();
        // Taken before the first Tab, as the order the presses are then held against.
        const QList<QQuickItem*> order = keys->controls();
        // More than three, because the loop at the end steps back three times from the last
        // control. With four controls that goes from index 3 to 0 and never wraps round to the
        // bottom again.
        QVERIFY(order.size() > 3);
        // The dialog's and the bar above it (its back button is the header's).
        for (const QQuickItem* item : order)
            QVERIFY2(GlobalConstant::myDialogWin->item()->isAncestorOf(item) ||
                         GlobalConstant::myHeaderWin->item()->isAncestorOf(item),
                     "every control Tab visits is the dialog's or the header's");
        QVERIFY(std::ranges::none_of(
            order, [](const QQuickItem* item) { return GlobalConstant::myFooterWin->item()->isAncestorOf(item); }));
        QList<QQuickItem*> visited;
        // As many presses as there are controls. With five, the first Tab must land on the first
        // control and the fifth on the last; the sixth, below, wraps to the first, and the step
        // back from there wraps to the last.
        for (qsizetype i = 0; i < order.size(); ++i) {
            key(Qt::Key_Tab);
            visited.append(keys->focusedItem());
        }
        QCOMPARE(visited, order);
        key(Qt::Key_Tab);
        QCOMPARE(keys->focusedItem(), order.first());
        key(Qt::Key_Backtab);
        QCOMPARE(keys->focusedItem(), order.last());
        // Backwards, each one is on the same line or above: centres at most a line's slack lower.
        const auto centreY = [keys] {
            const QQuickItem* item = keys->focusedItem();
            return item->mapToScene(QPointF(0, item->height() / 2)).y();
        };
        for (int i = 0; i < 3; ++i) {
            const double before = centreY();
            // The other way to step back: Tab with Shift held, where the press above sent the
            // Backtab key itself. Both must work.
            key(Qt::Key_Tab, Qt::ShiftModifier);
            // A centre at 100 may be followed by one below 116. That allows controls of unequal
            // height on one line but not a step down to the next.
            QVERIFY(centreY() < before + 16);
        }
    }

private:
    // Room for two slides of 200 ms one after the other, each with a frame over.
    static constexpr qint64 SLIDE = 2 * (200 + FRAME);

    void startApp(bool signedIn)
    {
        m_app =
            std::make_unique<JoinedApp>(*m_server, signedIn ? JoinedApp::Start::SignedIn : JoinedApp::Start::AtLogin);
        QVERIFY(m_app->isStarted());
        // Borrowed from m_app and valid only until stopApp(), which clears it before the app goes.
        m_f = &m_app->fixture();
    }

    void stopApp()
    {
        m_f = nullptr;
        m_app.reset();
    }

    // The order matters: the slide runs first, then the answers to the page's requests are waited
    // for, and the last frame lets the page take up what arrived.
    void settle()
    {
        m_f->clock().advance(MoreSettingsWin::SLIDE_MS + FRAME);
        AppFixture::settled();
        m_f->clock().advance(FRAME);
    }

    void openTab(int page)
    {
        m_f->click(GlobalConstant::myFooterWin->tabArea(page));
        settle();
    }

    // Opens the dialog of the LongDialog patient from the consultation list, so the consultations
    // tab must be open already. False when the page or the row is not there, or when the rows do
    // not come to exactly 20, the part of the 48 messages that is loaded at first.
    bool openDialog()
    {
        auto* page = qobject_cast<ReplyWin*>(GlobalConstant::myReplyWin.data());
        if (!page || !AppFixture::settled())
            return false;
        PersonalConsultingCell* cell = nullptr;
        for (Node* child : page->perConsultingList()->content()->children())
            if (auto* row = qobject_cast<PersonalConsultingCell*>(child); row && row->uid() == LongDialog)
                cell = row;
        if (!cell)
            return false;
        // Rows are built only when needed, so the row is made to build itself before its click
        // area is used.
        cell->ensureBuilt();
        m_f->click(cell->clickBn);
        m_f->clock().advance(SecondLayerWin::OPEN_MS + 3 * DialogFooter::SWITCH_MS + 2 * FRAME);
        auto* win = qobject_cast<DialogServiceWin*>(GlobalConstant::myDialogWin.data());
        if (!win || !AppFixture::waitFor([win] { return win->rows().size() == 20; }))
            return false;
        m_f->clock().advance(FRAME);
        return true;
    }

    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The before-frame step (lists cull and build rows) that the render loop runs long before a key comes.
        emit m_f->window().afterAnimating();
        // Goes to the window, as from a real keyboard, so the app's own focus decides who gets it.
        // The frame after it lets the effect show before the caller looks.
        QTest::keyClick(&m_f->window(), k, modifiers);
        m_f->clock().advance(FRAME);
    }

    // Presses Tab until the control that holds the keys satisfies `wanted`; false when a round passed without it.
    bool focusOn(const std::function<bool(const Node*)>& wanted, const char* what)
    {
        return tabUntil(
            [&wanted] {
                // Null while nothing holds the focus; that counts as not reached, and the
                // predicate is never called with null.
                const Node* node = KeyboardNavigator::instance()->focusedNode();
                return node && wanted(node);
            },
            what);
    }

    bool tabTo(const Node* control, const char* what) { return tabTo(control->item(), what); }

    bool tabTo(const QQuickItem* control, const char* what)
    {
        return tabUntil(
            [control] {
                const QQuickItem* focused = KeyboardNavigator::instance()->focusedItem();
                // The focus may sit on an item inside the control, such as the input within a
                // field, and that counts as reached. An item around the control does not.
                return focused && (focused == control || control->isAncestorOf(focused));
            },
            what);
    }

    bool tabUntil(const std::function<bool()>& reached, const char* what)
    {
        // One press more than there are controls. The check comes after each press, so a control
        // that already has the focus is found by going once round: with five controls that takes
        // five presses, and six are allowed.
        const qsizetype round = KeyboardNavigator::instance()->controls().size() + 1;
        for (qsizetype i = 0; i < round; ++i) {
            key(Qt::Key_Tab);
            if (reached())
                return true;
        }
        // QVERIFY prints only the failed expression, so the control is named here in plain words.
        qWarning("Tab did not reach %s", what);
        return false;
    }

    // Holds everything below the window but not the window's own node. Callers that care about the
    // tree's soundness must check `broken` themselves.
    QList<Spoken> spokenTree(QStringList* broken)
    {
        QList<Spoken> spoken;
        QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&m_f->window());
        if (!root) {
            // Reported as a broken link, since an empty tree would otherwise pass every check that
            // looks for bad nodes.
            broken->append(QStringLiteral("the window has no interface"));
            return spoken;
        }
        walk(root, QStringLiteral("window"), &spoken, broken);
        return spoken;
    }

    QList<QAccessibleInterface*> interfacesNamed(const QString& name)
    {
        QList<QAccessibleInterface*> found;
        // A std::function, not a plain lambda, because it calls itself by name; it captures by
        // reference and so must not outlive this call. Children are visited after their parent,
        // which keeps the results in tree order.
        std::function<void(QAccessibleInterface*)> visit = [&](QAccessibleInterface* node) {
            for (int i = 0; i < node->childCount(); ++i) {
                QAccessibleInterface* child = node->child(i);
                if (child->text(QAccessible::Name) == name)
                    found.append(child);
                visit(child);
            }
        };
        visit(QAccessible::queryAccessibleInterface(&m_f->window()));
        return found;
    }

    static bool has(const QList<Spoken>& tree, QAccessible::Role role, const QString& name)
    {
        // The name must match in full: "咨询" does not find a tab that reads "咨询，3条未读".
        return std::ranges::any_of(tree, [&](const Spoken& s) { return s.role == role && s.name == name; });
    }

    // Declared before m_app and so destroyed after it: the app goes before the server it was
    // started with.
    std::unique_ptr<DataServerProcess> m_server;
    std::unique_ptr<JoinedApp> m_app;
    AppFixture* m_f = nullptr;
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
