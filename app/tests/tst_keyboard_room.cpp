// The memo and the slot forms keep what is being typed above the soft keyboard.
#include "AppFixture.h"
#include "FakeSoftKeyboard.h"
#include "ScriptedHttpServer.h"

#include "display/Rect.h"
#include "display/TextEntry.h"
#include "display/TouchArea.h"
#include "main/MainForm.h"
#include "static/GlobalConstant.h"
#include "static/input/WheelScroll.h"
#include "static/theme/Theme.h"
#include "time/ManualScheduler.h"
#include "win/QuestionContentWin.h"
#include "win/header/newPage/IncreaseTimeWin.h"
#include "win/secondWin/EditScheduleWin.h"
#include "win/secondWin/SecondLayerWin.h"
#include "win/secondWin/dialog/DialogFooter.h"
#include "win/secondWin/schedule/ScheduleForm.h"
#include "win/thirdWin/PreDiagnosisMemo.h"
#include "win/thirdWin/ThirdLayerWin.h"
#include "win/topmostWin/TopmostMc.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QtTest>

#include <memory>

namespace {

// Clock time let pass between opening a form and reading where its fields rest.
constexpr qint64 SLIDE_MS = 220;
// A phone keyboard with its suggestion row covers about this much of a portrait screen.
constexpr double KEYBOARD_SHARE = 0.6;

// The mapping goes through the offset and scale of the nodes above, so the result is in screen
// pixels and can be compared with the keyboard's top at either scale.
double screenBottom(const Node* node)
{
    return node->mapToScreen(node->localBounds().bottomLeft()).y();
}

double screenTop(const Node* node)
{
    return node->mapToScreen(node->localBounds().topLeft()).y();
}

// The windows that follow the soft keyboard, each through its own connection.
enum class Follower { DialogFooter, QuestionWin, Memo, SlotForm };

// `node` and every node under it, collected while they are still in the tree.
QList<QPointer<Node>> subtree(Node* node)
{
    QList<QPointer<Node>> nodes{node};
    for (Node* child : node->children())
        nodes += subtree(child);
    return nodes;
}

// Where each node stands and how large it is, in its parent's units.
QList<QRectF> placesOf(const QList<QPointer<Node>>& nodes)
{
    QList<QRectF> places;
    for (const QPointer<Node>& node : nodes)
        places.append(node ? QRectF(node->x(), node->y(), node->width(), node->height()) : QRectF());
    return places;
}

} // namespace

Q_DECLARE_METATYPE(Follower)

class TestKeyboardRoom : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_keyboardInstalled = SoftKeyboard::slot.install(&m_keyboard);
        m_keyboard.setHeightPx(0);
    }

    void cleanup()
    {
        AppFixture::settled();
        m_keyboardInstalled.uninstall();
        m_f.reset();
    }

    void memoEndsAboveTheKeyboard_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("lines");
        QTest::newRow("scale 1, short memo") << 1.0 << 2;
        QTest::newRow("scale 1, long memo") << 1.0 << 40;
        QTest::newRow("scale 1.5, short memo") << 1.5 << 2;
        QTest::newRow("scale 1.5, long memo") << 1.5 << 40;
    }
    void memoEndsAboveTheKeyboard()
    {
        QFETCH(double, scale);
        QFETCH(int, lines);
        open(scale);
        QStringList text;
        for (int i = 1; i <= lines; ++i)
            text.append(QStringLiteral("第%1行 复诊时询问夜间症状").arg(i));
        m_server.json("/quorina/doctor_booking_backup.php",
                      QJsonDocument(QJsonObject{{"result", 1}, {"content", text.join('\n')}}).toJson());
        auto* memo = new PreDiagnosisMemo(57);
        QVERIFY(AppFixture::waitFor([memo] { return memo->isLoaded(); }));
        const Node* card = memo->card();
        // The card's own extent (its text may lie past it, masked).
        const auto cardBottom = [card] {
            const auto* face = qobject_cast<const Rect*>(card);
            return face->mapToScreen(QPointF(0, face->rectHeight())).y();
        };
        const double closedBottom = cardBottom();
        memo->contentTxt->focus();
        QVERIFY(memo->contentTxt->hasFocus());
        QTest::keyClick(&m_f->window(), Qt::Key_End, Qt::ControlModifier);

        const int keyboardPx = int(GlobalConstant::myStageHeight * KEYBOARD_SHARE);
        m_keyboard.setHeightPx(keyboardPx);
        const double keyboardTop = GlobalConstant::myStageHeight - keyboardPx;
        QVERIFY2(screenBottom(card) <= keyboardTop, "the card ends above the keyboard");
        QVERIFY(screenBottom(memo->saveBn) <= keyboardTop);
        QVERIFY(screenBottom(memo->cancelBn) <= keyboardTop);
        // The cursor, at the end of the memo, lies inside the card's visible part.
        const QRectF cursor = memo->contentTxt->cursorRect();
        const double cursorBottom = memo->contentTxt->mapToScreen(cursor.bottomLeft()).y();
        QVERIFY2(cursorBottom <= keyboardTop, "the cursor is above the keyboard");
        QVERIFY2(memo->contentTxt->mapToScreen(cursor.topLeft()).y() >= screenTop(card), "the cursor is in the card");

        // Closed again: the card is as it was, on the screen, the cursor still in view.
        m_keyboard.setHeightPx(0);
        QCOMPARE(cardBottom(), closedBottom);
        QVERIFY2(closedBottom <= GlobalConstant::myStageHeight, "the card ends on the screen");
        const QRectF atEnd = memo->contentTxt->cursorRect();
        QVERIFY2(memo->contentTxt->mapToScreen(atEnd.bottomLeft()).y() <= closedBottom, "the cursor is in the card");
        QCOMPARE(memo->contentTxt->text(), text.join('\n'));
    }

    // A memo longer than its card scrolls by the wheel, three rows a notch, held to its text:
    // its first line at the card's top at one end, its last at the card's bottom at the other.
    void memoScrollsByTheWheel_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("scale 1") << 1.0;
        QTest::newRow("scale 1.5") << 1.5;
    }
    void memoScrollsByTheWheel()
    {
        QFETCH(double, scale);
        PreDiagnosisMemo* memo = openLongMemo(scale);
        QVERIFY(memo);
        TextEntry* entry = memo->contentTxt;
        const Rect* card = memo->card();
        const double cardTop = card->mapToScreen(QPointF()).y();
        const double cardBottom = card->mapToScreen(QPointF(0, card->rectHeight())).y();
        const QPointF over = card->mapToScreen(QPointF(card->rectWidth() / 2, card->rectHeight() / 2));
        auto wheel = [&](int notchesDown) { m_f->wheel(over, QPoint(0, -120 * notchesDown)); };
        wheel(-100);
        const double top = entry->y();
        const double gap = screenTop(entry) - cardTop;
        QVERIFY(gap > 0);
        wheel(1);
        QCOMPARE(entry->y(), top - WheelScroll::NOTCH);
        wheel(100);
        QCOMPARE(cardBottom - screenBottom(entry), gap);
        wheel(-100);
        QCOMPARE(entry->y(), top);
    }

    // A finger dragged over the card scrolls a long memo in every state (keyboard open or not,
    // on the text or beside it), the text under the finger, held to its text; keys then bring
    // the cursor back into view.
    void memoScrollsByAFinger_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("keyboard");
        for (const double scale : {1.0, 1.5})
            for (const bool keyboard : {false, true})
                QTest::addRow("scale %g, keyboard %s", scale, keyboard ? "open" : "closed") << scale << keyboard;
    }
    void memoScrollsByAFinger()
    {
        QFETCH(double, scale);
        QFETCH(bool, keyboard);
        PreDiagnosisMemo* memo = openLongMemo(scale);
        QVERIFY(memo);
        TextEntry* entry = memo->contentTxt;
        if (keyboard) {
            entry->focus();
            m_keyboard.setHeightPx(int(GlobalConstant::myStageHeight * KEYBOARD_SHARE));
        }
        const Rect* card = memo->card();
        const double cardTop = card->mapToScreen(QPointF()).y();
        const double cardBottom = card->mapToScreen(QPointF(0, card->rectHeight())).y();
        const double gap = screenTop(entry) - cardTop;
        const auto drag = [&](QPointF from, double dy) {
            m_f->press(from);
            for (int step = 1; step <= 4; ++step) {
                m_f->move(from + QPointF(0, dy * step / 4));
                m_f->clock().advance(ManualScheduler::FRAME_MS);
            }
            m_f->release(from + QPointF(0, dy));
            m_f->clock().advance(ManualScheduler::FRAME_MS);
        };
        const QPointF onText = entry->mapToScreen(QPointF(40, 20)).y() < cardBottom - 40
                                   ? entry->mapToScreen(QPointF(40, 20)) + QPointF(0, 10)
                                   : card->mapToScreen(QPointF(40, 40));
        const double before = screenTop(entry);
        const double travel = std::min(120.0, (cardBottom - cardTop) / 3);
        drag(onText + QPointF(0, travel), -travel);
        QVERIFY2(qAbs(screenTop(entry) - (before - travel)) < 1,
                 qPrintable(QStringLiteral("text top %1, expected %2").arg(screenTop(entry)).arg(before - travel)));
        // Beside the text, far up: held at the memo's end.
        for (int i = 0; i < 20; ++i)
            drag(card->mapToScreen(QPointF(card->rectWidth() - 10, card->rectHeight() - 10)),
                 -(cardBottom - cardTop) + 20);
        QVERIFY2(qAbs(cardBottom - screenBottom(entry) - gap) < 1, "the last line ends at the card's bottom");
        // Far down: held at its top.
        for (int i = 0; i < 20; ++i)
            drag(card->mapToScreen(QPointF(card->rectWidth() - 10, 10)), (cardBottom - cardTop) - 20);
        QVERIFY2(qAbs(screenTop(entry) - cardTop - gap) < 1, "the first line starts at the card's top");

        // The cursor at the end, off the card: a key brings it into view, and typing at the end keeps it there.
        entry->focus();
        QTest::keyClick(&m_f->window(), Qt::Key_End, Qt::ControlModifier);
        for (const char* keys : {"x", "\n\n\nend"}) {
            for (const char* key = keys; *key; ++key)
                if (*key == '\n')
                    QTest::keyClick(&m_f->window(), Qt::Key_Return);
                else
                    QTest::keyClick(&m_f->window(), *key);
            const QRectF cursor = entry->cursorRect();
            QVERIFY2(entry->mapToScreen(cursor.bottomLeft()).y() <= cardBottom + 1,
                     "the cursor is above the card's end");
            QVERIFY2(entry->mapToScreen(cursor.topLeft()).y() >= cardTop - 1, "the cursor is below the card's top");
        }
        QVERIFY(entry->text().endsWith(QStringLiteral("x\n\n\nend")));
    }

    void slotFieldStaysAboveTheKeyboard_data()
    {
        QTest::addColumn<bool>("editor"); // the slot editor, else the add window
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("field"); // 0 date … 4 remark
        for (bool editor : {false, true})
            for (double scale : {1.0, 1.5})
                for (int field : {0, 4})
                    QTest::addRow("%s, scale %g, field %d", editor ? "editor" : "add window", scale, field)
                        << editor << scale << field;
    }
    void slotFieldStaysAboveTheKeyboard()
    {
        QFETCH(bool, editor);
        QFETCH(double, scale);
        QFETCH(int, field);
        open(scale);
        ScheduleForm* form = nullptr;
        if (editor) {
            auto* win = new EditScheduleWin(QStringLiteral("9"));
            GlobalConstant::mySecondWin->openWin(win);
            form = win->form();
        } else {
            form = (new IncreaseTimeWin())->form();
        }
        m_f->clock().advance(SLIDE_MS);
        TextEntry* entry =
            QList<TextEntry*>{form->dayTxt, form->beginTimeTxt, form->durationTxt, form->priceTxt, form->remarkTxt}.at(
                field);
        const double restingTop = screenTop(entry);
        entry->focus();
        QVERIFY(entry->hasFocus());
        // Focus alone, on a hardware keyboard, moves nothing.
        m_f->clock().advance(SLIDE_MS);
        QCOMPARE(screenTop(entry), restingTop);

        const int keyboardPx = int(GlobalConstant::myStageHeight * KEYBOARD_SHARE);
        m_keyboard.setHeightPx(keyboardPx);
        const double keyboardTop = GlobalConstant::myStageHeight - keyboardPx;
        QVERIFY2(screenBottom(entry) <= keyboardTop, "the focused field is above the keyboard");
        QVERIFY2(screenTop(entry) >= 0, "the focused field is on the screen");
        // A field clear of the keyboard stays; one it would cover moves up.
        const bool covered = restingTop + (entry->height() + Theme::Margin) * scale > keyboardTop;
        QCOMPARE(covered, field == 4);
        if (covered)
            QVERIFY(screenTop(entry) < restingTop);
        else
            QCOMPARE(screenTop(entry), restingTop);

        m_keyboard.setHeightPx(0);
        QCOMPARE(screenTop(entry), restingTop);
    }

    // The keyboard outlives every window: a released one, not yet deleted,
    // no longer moves anything when the keyboard opens; a shown one does.
    void releasedWindowStopsFollowingTheKeyboard_data()
    {
        QTest::addColumn<Follower>("follower");
        QTest::addColumn<bool>("released");
        const QList<std::pair<const char*, Follower>> followers = {
            {"dialog footer", Follower::DialogFooter},
            {"question window", Follower::QuestionWin},
            {"pre-diagnosis memo", Follower::Memo},
            {"lifted slot form", Follower::SlotForm},
        };
        for (const auto& [name, follower] : followers)
            for (bool released : {false, true})
                QTest::addRow("%s, %s", name, released ? "released" : "shown") << follower << released;
    }
    void releasedWindowStopsFollowingTheKeyboard()
    {
        QFETCH(Follower, follower);
        QFETCH(bool, released);
        open(1);
        const auto [window, entry] = openFollower(follower);
        QVERIFY(window);
        if (entry) {
            entry->focus();
            QVERIFY(entry->hasFocus());
        }
        const QList<QPointer<Node>> nodes = subtree(window);
        const QPointer<Node> watched = window;
        if (released)
            window->removeFromParent();
        m_f->clock().advance(SLIDE_MS);
        const QList<QRectF> before = placesOf(nodes);

        m_keyboard.setHeightPx(int(GlobalConstant::myStageHeight * KEYBOARD_SHARE));
        m_f->clock().advance(SLIDE_MS);
        QVERIFY2(watched, "the window is still there to be called");
        QCOMPARE(placesOf(nodes) != before, !released);
    }

private:
    struct Opened {
        Node* window;
        TextEntry* entry; // what has the keys while the keyboard is open, if the window needs one
    };
    Opened openFollower(Follower follower)
    {
        switch (follower) {
        case Follower::DialogFooter:
            return {new DialogFooter(m_f->stage()), nullptr};
        case Follower::QuestionWin:
            m_server.json("/quorina/question_details.php", R"({"result":1,"title":"需要吃药吗？","list":[]})");
            return {new QuestionContentWin(GlobalConstant::myThirdWin, 7), nullptr};
        case Follower::Memo: {
            m_server.json("/quorina/doctor_booking_backup.php", R"({"result":1,"content":"复诊时询问夜间症状"})");
            auto* memo = new PreDiagnosisMemo(57);
            AppFixture::waitFor([memo] { return memo->isLoaded(); });
            return {memo, memo->contentTxt};
        }
        case Follower::SlotForm: {
            auto* win = new IncreaseTimeWin();
            m_f->clock().advance(SLIDE_MS);
            return {win, win->form()->remarkTxt};
        }
        }
        return {};
    }

    // A memo of 40 lines, longer than its card, loaded and slid in.
    PreDiagnosisMemo* openLongMemo(double scale)
    {
        open(scale);
        QStringList text;
        for (int i = 1; i <= 40; ++i)
            text.append(QStringLiteral("第%1行 复诊时询问夜间症状").arg(i));
        m_server.json("/quorina/doctor_booking_backup.php",
                      QJsonDocument(QJsonObject{{"result", 1}, {"content", text.join('\n')}}).toJson());
        auto* memo = new PreDiagnosisMemo(57);
        if (!AppFixture::waitFor([memo] { return memo->isLoaded(); }))
            return nullptr;
        m_f->clock().advance(SLIDE_MS);
        return memo;
    }

    // Builds the app for one row. The window is 720 by 1280 times the scale, and the fixture comes
    // first because the windows are made inside it. The server addresses and the schedule reply
    // are in place before the main form starts.
    void open(double scale)
    {
        m_f = std::make_unique<AppFixture>(QSize(int(720 * scale), int(1280 * scale)));
        GlobalConstant::configure(m_server.baseUrl(), m_server.baseUrl(), m_server.baseUrl());
        GlobalConstant::myDoctorID = QStringLiteral("7");
        m_server.json("/quorina/doctor_schedule_detail.php",
                      R"({"result":1,"date":"2015-06-01","begintime":"09:00","duration":30,"price":50,"remark":""})");
        auto* main = new MainForm();
        main->initMainForm();
        main->setX(0);
        new TopmostMc();
    }

    FakeSoftKeyboard m_keyboard;
    ServiceSlot<SoftKeyboard>::Installed m_keyboardInstalled;
    ScriptedHttpServer m_server;
    // Declared last and so destroyed first, before the server and the keyboard it works with.
    std::unique_ptr<AppFixture> m_f;
};

QTEST_MAIN(TestKeyboardRoom)
#include "tst_keyboard_room.moc"
