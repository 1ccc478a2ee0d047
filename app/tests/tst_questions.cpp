// The question square's screens: a tab's question list, the question with its
// answers and answer box, and the word-library form, on the reference server
// (and on a scripted one where a reply must be made to measure).
#include "AppFixture.h"
#include "AppSteps.h"
#include "DataServerProcess.h"
#include "DemoSession.h"
#include "FakeSoftKeyboard.h"
#include "FaultCheck.h"
#include "JsonText.h"
#include "OffscreenScreens.h"
#include "ScriptedHttpServer.h"
#include "ServerReplies.h"

#include "display/Label.h"
#include "display/Picture.h"
#include "display/Rect.h"
#include "display/TextEntry.h"
#include "display/TouchArea.h"
#include "main/BackKeyRules.h"
#include "main/MainForm.h"
#include "main/item/PictureShowWin.h"
#include "main/item/QuestionPictureItem.h"
#include "static/CommonInfoBall.h"
#include "static/EasingAction.h"
#include "static/GetNetData.h"
#include "static/GlobalConstant.h"
#include "static/net/ConsultEndpoints.h"
#include "static/net/ReplyMember.h"
#include "static/widgets/ListContent.h"
#include "static/widgets/RetryPrompt.h"
#include "win/ContentWin.h"
#include "win/HeaderWin.h"
#include "win/QuestionContentWin.h"
#include "win/content/Pages.h"
#include "win/content/QuestionTabCell.h"
#include "win/content/QuestionTabList.h"
#include "win/content/ReplyWin.h"
#include "win/header/NewPageWin.h"
#include "win/header/newPage/IncreaseWordWin.h"
#include "win/secondWin/EditTabWin.h"
#include "win/secondWin/QuestionContentCell.h"
#include "win/secondWin/SecondLayerWin.h"
#include "win/secondWin/dialog/DialogItemA.h"
#include "win/thirdWin/ThirdLayerWin.h"
#include "win/topmostWin/TopmostMc.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QUrlQuery>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

using Fault = FaultTable::Fault;
// Waits in these tests run on the fixture's manual clock. Adding one FRAME to a duration steps
// past its end, so the frame that finishes an animation has run before the result is read.
constexpr qint64 FRAME = ManualScheduler::FRAME_MS;
// Both demoQuestion() and tabPagesFromTheServer() find their tab by this exact name, so the demo
// server's tab list must contain it.
const QString HypertensionTab = QStringLiteral("高血压");

QString pathOf(const QString& address)
{
    return QUrl(address).path();
}

// A missing key or a value that is not an array comes back as an empty array, so loops over the
// result simply run zero times.
QJsonArray listOf(const QJsonObject& reply, const char* key)
{
    return reply.value(QLatin1String(key)).toArray();
}

// Null when the member is empty or holds another type. The tests read it both to find the current
// window and to prove that a closed one has let go of the member.
QuestionContentWin* questionWin()
{
    return qobject_cast<QuestionContentWin*>(GlobalConstant::myQuestionContentWin.data());
}

QString toast()
{
    return FaultCheck::toastText();
}

// Collects the question rows in child order and skips children of other types. ensureBuilt() is
// called on each first, because callers go on to read parts such as conTxt, timeTxt and mAlpha.
QList<QuestionContentCell*> rowsOf(const EditTabWin* win)
{
    QList<QuestionContentCell*> rows;
    for (Node* child : win->mContent->children())
        if (auto* row = qobject_cast<QuestionContentCell*>(child)) {
            row->ensureBuilt();
            rows.append(row);
        }
    return rows;
}

// A page of question rows with ids from `firstId` on, as question_list.php answers.
QByteArray questionPage(int count, int firstId = 1)
{
    // Ids run on from firstId, so questionPage(20, 20) holds 20 to 39. The day is 1 + i % 28
    // padded to two digits, which keeps every date valid: row 0 gets 01, row 27 gets 28 and row 28
    // gets 01 again. A count of 0 gives a successful reply with an empty list, the reply that ends
    // a tab.
    QJsonArray rows;
    for (int i = 0; i < count; ++i)
        rows.append(
            QJsonObject{{"qid", firstId + i},
                        {"title", QStringLiteral("问题 %1").arg(firstId + i)},
                        {"datetime", QStringLiteral("2026-12-%1 09:00:00").arg(1 + i % 28, 2, 10, QChar('0'))}});
    return json({{"result", 1}, {"resultlist", rows}});
}

// A complete successful reply with one picture and one doctor's answer. longStripDragsSideways()
// swaps only the picture list, and faults() takes its expected title from here, so changing a
// field changes what those tests look for.
const QByteArray GoodDetails =
    json({{"result", 1},
          {"title", "血压 150/95 需要吃药吗？"},
          {"datetime", "2026-12-20 10:00:00"},
          {"tabname", "高血压"},
          {"content", "我今年 52 岁，最近早上量血压偏高。"},
          {"picturelist", QJsonArray{QJsonObject{{"id", "3"}, {"url", "http://127.0.0.1:9/report.jpg"}}}},
          {"answerlist", QJsonArray{QJsonObject{{"isdoctor", 1},
                                                {"aid", "5"},
                                                {"uid", "1"},
                                                {"name", "林医生"},
                                                {"photo", ""},
                                                {"answer", "先按时服药，每天早晚各测一次。"},
                                                {"datetime", "2026-12-20 11:00:00"}}}}});

// The form fields of a request the scripted server received, decoded.
QUrlQuery formOf(const ScriptedHttpServer::Request& request)
{
    // The body is parsed as a query string. The tests read only numeric fields from it (page,
    // tabid, id), so how blanks are encoded plays no part.
    return QUrlQuery(QString::fromUtf8(request.body));
}

} // namespace

class TestQuestions : public QObject {
    Q_OBJECT
private slots:
    // QTEST_MAIN calls initMain() before it creates the application object, which is why the
    // screens are set up here. Ratios 1 and 3 are the ones answerPanelOnTheKeyboard() later picks
    // with withRatio().
    static void initMain() { OffscreenScreens::install({1, 3}); }

    // QtTest calls init() before every data row, not once per test function, so the pages are
    // registered again after each cleanup().
    void init() { Pages::registerAll(); }

    void cleanup()
    {
        AppFixture::settled(3000);
        if (m_f && GetNetData::liveCount() != 0)
            m_f->clock().advance(GetNetData::TIMEOUT_MS);
        m_keyboardInstalled.uninstall();
        m_keyboard.reset();
        QuestionTabCell::tabWinFactory = {};
        m_f.reset();
        m_demo.reset();
        m_scripted.reset();
    }

    // The card ends under the text without pictures and under the strip with
    // them; the strip shows every picture; the answers follow in reply order.
    void questionFromTheServer_data()
    {
        QTest::addColumn<int>("pictures"); // how many the demo question has; -1: two or more
        QTest::addColumn<bool>("mixed");   // answered by a doctor and by someone else
        QTest::newRow("no pictures, mixed answers") << 0 << true;
        QTest::newRow("one picture, mixed answers") << 1 << true;
        QTest::newRow("several pictures") << -1 << false;
    }
    void questionFromTheServer()
    {
        QFETCH(int, pictures);
        QFETCH(bool, mixed);
        QVERIFY(startDemo());
        // Picks a question by shape instead of by a fixed id. The set holds booleans, so it can
        // reach size 2 only when a doctor and someone else have both answered. With mixed false it
        // must still have size 1, so a question without answers is never chosen. Pictures of -1
        // means at least two, while 0 and 1 must match exactly.
        const QJsonObject question = demoQuestion([pictures, mixed](const QJsonObject& details) {
            const qsizetype n = listOf(details, "picturelist").size();
            QSet<bool> authors;
            for (const QJsonValue& answer : listOf(details, "answerlist"))
                authors.insert(answer.toObject().value("isdoctor").toBool());
            return (pictures < 0 ? n >= 2 : n == pictures) && authors.size() >= (mixed ? 2 : 1);
        });
        QVERIFY2(!question.isEmpty(), "the demo has such a question with answers");
        const QJsonObject details = question.value("details").toObject();

        auto* win = new QuestionContentWin(GlobalConstant::myThirdWin, question.value("qid").toInt());
        QCOMPARE(GlobalConstant::myQuestionContentWin.data(), win);
        QCOMPARE(win->parentNode(), GlobalConstant::myThirdWin.data());
        QCOMPARE(QPointF(win->x(), win->y()), QPointF(0, 0));
        QVERIFY(AppFixture::settled());
        // demoQuestion() has already asked for details of several questions, so the last request
        // is the one to look at: it belongs to the window. The uid field is sent but empty, which
        // differs from leaving it out.
        const DataServerProcess::Request asked = m_demo->lastRequest(QStringLiteral("question_details.php"));
        QCOMPARE(asked.fieldNames(), QStringList({"id", "uid"}));
        QCOMPARE(asked.field("id"), QString::number(question.value("qid").toInt()));
        QCOMPARE(asked.field("uid"), QString());

        QCOMPARE(win->txtTitle->text(), details.value("title").toString());
        QCOMPARE(win->txtDateTime->text(), details.value("datetime").toString());
        // The tab name can be compared with the constant because demoQuestion() searches that one
        // tab only.
        QCOMPARE(win->txtTab->text(), HypertensionTab);
        QCOMPARE(win->txtContent->text(), details.value("content").toString());
        // The title is centred in the band from 17 to 73.
        const double titleHeight = win->txtTitle->textHeight() + 4;
        // The band is 56 units high and the title takes its text height plus 4. With a text height
        // of 37 that is 41, leaving 15; half of it, 7.5, is rounded up to 8, so the title stands
        // at 25.
        QCOMPARE(win->txtTitle->y(), std::ceil((56 - titleHeight) / 2) + 17);

        // The strip starts 20 units under the text. The same value is the bottom of the card when
        // there are no pictures, so both branches below measure from it.
        const double stripY = win->txtContent->y() + win->txtContent->textHeight() + 20;
        QCOMPARE(win->mPictureList->y(), stripY);
        const QJsonArray shown = listOf(details, "picturelist");
        const Rect* card = win->mQuestionCardBackground;
        const double cardBottom = card->y() + card->rectHeight();
        QCOMPARE(card->y(), 90.0);
        QCOMPARE(win->mContainer->numChildren(), int(shown.size()));
        QCOMPARE(win->myPictureURLArr->size(), shown.size());
        if (shown.isEmpty()) {
            // Without pictures the strip keeps its position and is hidden by its alpha alone, so
            // code that needs to know whether it shows must look at alpha and not at y.
            QCOMPARE(win->mPictureList->alpha(), 0.0);
            QCOMPARE(cardBottom, stripY);
        } else {
            QCOMPARE(win->mPictureList->alpha(), 1.0);
            QCOMPARE(cardBottom, stripY + win->mPictureList->height());
            for (int i = 0; i < shown.size(); ++i) {
                auto* thumb = qobject_cast<QuestionPictureItem*>(win->mContainer->childAt(i));
                QVERIFY(thumb);
                QCOMPARE(thumb->url(), shown[i].toObject().value("url").toString());
                QCOMPARE(win->myPictureURLArr->at(i), thumb->url());
                QCOMPARE(thumb->localBounds(), QRectF(0, 0, 80, 80));
                // Thumbnails are 80 units wide and start every 100, which leaves gaps of 20: the
                // third one stands at x = 200.
                QCOMPARE(QPointF(thumb->x(), thumb->y()), QPointF(i * 100, 0));
            }
        }

        const QJsonArray answers = listOf(details, "answerlist");
        QCOMPARE(win->answers().size(), answers.size());
        // y carries the expected top of the next bubble. With a card bottom of 400 and bubbles 120
        // and 90 high, the tops are 410 and 530, and y leaves the loop as 620, the bottom of the
        // last bubble.
        double y = cardBottom + 10;
        for (int i = 0; i < answers.size(); ++i) {
            const QJsonObject answer = answers[i].toObject();
            const DialogItem* bubble = win->answers()[i];
            // The reply carries the id as a number and the bubble keeps it as text, hence the
            // conversion.
            QCOMPARE(bubble->myItemID(), QString::number(answer.value("aid").toInt()));
            const bool doctor = answer.value("isdoctor").toBool();
            // The isdoctor flag decides both the bubble's class and its background colour, so the
            // two are checked together: a doctor's answer is a DialogItemA on grey, any other
            // answer is a different type on light blue.
            QCOMPARE(qobject_cast<const DialogItemA*>(bubble) != nullptr, doctor);
            QCOMPARE(bubble->mContentBg->childAt(0)->item()->property("color").value<QColor>(),
                     doctor ? QColor(0xDDDDDD) : QColor(0xD7E8FF));
            QCOMPARE(bubble->txtContent->text(), answer.value("answer").toString());
            QCOMPARE(bubble->txtDateTime->text(),
                     answer.value("name").toString() + "，回复于：" + answer.value("datetime").toString());
            QCOMPARE(bubble->y(), y);
            y += bubble->height();
        }
        // The content starts at the top of its visible area, which ends on the answer panel.
        QCOMPARE(win->mQuestionContent->y(), win->mContentMask->y());
        QCOMPARE(win->mContentMask->y() + win->mContentMask->rectHeight(), win->mQuestionCotentAnswer->y());
        // y is now the bottom of the last bubble, and bnChosen ends 20 units below it: 640 in the
        // example of 400, 120 and 90.
        QCOMPARE(win->bnChosen->height(), y + 20);

        if (shown.size() >= 2) {
            // A thumbnail opens the viewer on all the question's pictures, without delete.
            m_f->click(win->mContainer->childAt(1));
            PictureShowWin* viewer = nullptr;
            // The viewer is added to the third layer beside the question window, so it is found by
            // type. Once a viewer is found the expression keeps it, and later children are
            // ignored.
            for (Node* child : GlobalConstant::myThirdWin->children())
                viewer = viewer ? viewer : qobject_cast<PictureShowWin*>(child);
            QVERIFY(viewer);
            QCOMPARE(viewer->index(), 1);
            QVERIFY(!viewer->mDelete->isActive());
            // The viewer works from a global list. It must hold every address in strip order,
            // because the index 1 checked above refers to a place in that list.
            QCOMPARE(GlobalConstant::myPictureArray, *win->myPictureURLArr);
        }
    }

    // An empty box is refused here; blanks go to the server as typed (which
    // refuses them); an answer is sent, and the fresh window shows it, as does a later opening.
    // Enter in the box sends as the button does.
    void sendingAnswers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("shownToast");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("byEnter");
        for (const bool byEnter : {false, true}) {
            const char* by = byEnter ? ", by Enter" : "";
            QTest::addRow("empty%s", by) << QString() << false << "不能发送空文本" << false << byEnter;
            QTest::addRow("blanks%s", by) << "   " << true << "回复内容不能为空" << false << byEnter;
            QTest::addRow("an answer%s", by)
                << "建议低盐饮食，按时服药，每周复测两次。" << true << "发送成功" << true << byEnter;
        }
    }
    void sendingAnswers()
    {
        QFETCH(QString, typed);
        QFETCH(bool, sent);
        QFETCH(QString, shownToast);
        QFETCH(bool, closes);
        QFETCH(bool, byEnter);
        QVERIFY(startDemo());
        // A question with pictures and an answer already: its picture shows the screen whole.
        const QJsonObject question = demoQuestion([](const QJsonObject& details) {
            return listOf(details, "picturelist").size() >= 2 && !listOf(details, "answerlist").isEmpty();
        });
        QVERIFY(!question.isEmpty());
        const int qid = question.value("qid").toInt();
        QPointer<QuestionContentWin> win = new QuestionContentWin(GlobalConstant::myThirdWin, qid);
        QVERIFY(AppFixture::settled());
        const qsizetype answersBefore = win->answers().size();
        QCOMPARE(win->txtAnswer2->text(), QStringLiteral("请输入你的回复"));
        win->txtAnswer->setText(typed);
        QCOMPARE(win->txtAnswer2->text(), typed.isEmpty() ? QStringLiteral("请输入你的回复") : QString());
        m_demo->clearJournal();

        if (byEnter) {
            m_f->click(win->txtAnswer);
            QVERIFY(win->txtAnswer->hasFocus());
            QTest::keyClick(&m_f->window(), Qt::Key_Return);
        } else {
            m_f->click(win->mQuestionAnswerSubmit);
        }
        QVERIFY(AppFixture::settled());

        QCOMPARE(toast(), shownToast);
        expectSent(QStringLiteral("doctor_question_answer.php"), sent,
                   {{"did", GlobalConstant::myDoctorID}, {"qid", QString::number(qid)}, {"answer", typed}});
        if (QTest::currentTestFailed())
            return;
        AppFixture::flushDeletes();
        if (!closes) {
            QVERIFY(win);
            QCOMPARE(questionWin(), win.data());
            QCOMPARE(win->txtAnswer->text(), typed);
            QVERIFY(win->mQuestionAnswerSubmit->isActive());
            return;
        }
        // The old window is gone, a fresh one shows the question again with the answer last.
        QVERIFY(!win);
        QuestionContentWin* fresh = questionWin();
        QVERIFY(fresh);
        QCOMPARE(fresh->itemId(), uint(qid));
        QCOMPARE(fresh->txtAnswer->text(), QString());
        QCOMPARE(fresh->mQuestionContent->y(), fresh->mContentMask->y());
        QCOMPARE(fresh->answers().size(), answersBefore + 1);
        const DialogItem* last = fresh->answers().constLast();
        QVERIFY(qobject_cast<const DialogItemA*>(last));
        QCOMPARE(last->txtContent->text(), typed);

        // Opened again later, the question still has it.
        m_f->click(fresh->mBack);
        QVERIFY(!questionWin());
        auto* reopened = new QuestionContentWin(GlobalConstant::myThirdWin, qid);
        QVERIFY(AppFixture::settled());
        QCOMPARE(reopened->answers().size(), answersBefore + 1);
        QCOMPARE(reopened->answers().constLast()->txtContent->text(), typed);
        QVERIFY(AppFixture::waitFor([reopened] {
            for (Node* child : reopened->mContainer->children())
                if (!qobject_cast<QuestionPictureItem*>(child)->picture()->isReady())
                    return false;
            return true;
        }));
        m_f->clock().advance(CommonInfoBall::DEFAULT_SECONDS * 1000); // the toast goes
        m_f->saveScreenshot(QStringLiteral("question-detail.png"));
    }

    // The panel sits on the keyboard's top edge whatever the scale and pixel ratio;
    // closed, it is back at the bottom of the screen.
    void answerPanelOnTheKeyboard_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("ratio");
        QTest::addColumn<int>("keyboard");
        QTest::newRow("720 x 1280") << QSize(720, 1280) << 1 << 500;
        QTest::newRow("1080 x 1920, myScale 1.5") << QSize(1080, 1920) << 1 << 600;
        QTest::newRow("720 x 1280 at ratio 3") << QSize(720, 1280) << 3 << 450;
        QTest::newRow("1080 x 1920 at ratio 3") << QSize(1080, 1920) << 3 << 731;
    }
    void answerPanelOnTheKeyboard()
    {
        QFETCH(QSize, screen);
        QFETCH(int, ratio);
        QFETCH(int, keyboard);
        m_keyboard = std::make_unique<FakeSoftKeyboard>();
        m_keyboardInstalled = SoftKeyboard::slot.install(m_keyboard.get());
        startFrame(screen, OffscreenScreens::withRatio(ratio));
        m_scripted = std::make_unique<ScriptedHttpServer>();
        GlobalConstant::configure(m_scripted->baseUrl(), m_scripted->baseUrl(), m_scripted->baseUrl());
        m_scripted->json(pathOf(GlobalConstant::nQuestionContentURL), GoodDetails);
        auto* win = new QuestionContentWin(GlobalConstant::myThirdWin, 7);
        QVERIFY(AppFixture::settled());
        const Node* panel = win->mQuestionCotentAnswer;
        const auto panelBottomPx = [panel] { return panel->mapToScreen(QPointF(0, panel->height())).y(); };
        QCOMPARE(panel->height(), QuestionContentWin::PANEL_HEIGHT);
        QCOMPARE(panelBottomPx(), double(screen.height()));

        m_keyboard->setHeightPx(keyboard);
        QVERIFY(qAbs(panelBottomPx() - (screen.height() - keyboard)) < 0.5);
        QCOMPARE(panel->y(), screen.height() / GlobalConstant::myScale - keyboard / GlobalConstant::myScale -
                                 QuestionContentWin::PANEL_HEIGHT);
        m_keyboard->setHeightPx(0);
        QCOMPARE(panelBottomPx(), double(screen.height()));

        // Removed, the window no longer follows the keyboard.
        const double restingY = panel->y();
        win->Dispose();
        m_keyboard->setHeightPx(keyboard);
        QCOMPARE(panel->y(), restingY);
    }

    // A strip wider than its mask follows the finger sideways and comes back inside its ends.
    void longStripDragsSideways()
    {
        startScripted();
        QJsonObject details = QJsonDocument::fromJson(GoodDetails).object();
        QJsonArray pictures;
        for (int i = 0; i < 9; ++i)
            pictures.append(
                QJsonObject{{"id", QString::number(i)}, {"url", QStringLiteral("http://127.0.0.1:9/%1.jpg").arg(i)}});
        details.insert("picturelist", pictures);
        m_scripted->json(pathOf(GlobalConstant::nQuestionContentURL), json(details));
        auto* win = new QuestionContentWin(GlobalConstant::myThirdWin, 7);
        QVERIFY(AppFixture::settled());
        QCOMPARE(win->mContainer->numChildren(), 9);
        // Nine thumbnails reach from 0 to 8 * 100 + 80 = 880. The strip may move left by whatever
        // of that does not fit in the mask; a mask 600 wide, for example, would leave 280.
        const double range = 8 * 100 + 80 - win->mMask->rectWidth();
        // The frame is 720 wide, so one pixel is one layout unit and px can be compared with x
        // directly. The finger moves in 20 steps with a frame after each, and the 300 ms at the
        // end give the strip time to come to rest.
        const auto dragStrip = [this, win](double px) {
            const QPointF from = win->mMask->mapToScreen(win->mMask->localBounds().center());
            m_f->press(from);
            m_f->clock().advance(FRAME);
            for (int i = 1; i <= 20; ++i) {
                m_f->move(from + QPointF(px * i / 20, 0));
                m_f->clock().advance(FRAME);
            }
            m_f->release(from + QPointF(px, 0));
            m_f->clock().advance(300);
        };
        dragStrip(-200);
        QCOMPARE(win->mContainer->x(), -200.0);
        // A sideways drag on the strip must not scroll the question up or down as well.
        QCOMPARE(win->mQuestionContent->y(), win->mContentMask->y());
        dragStrip(-400);
        // The two drags add up to -600, beyond the left end, so the strip has to come back to
        // -range. The next drag of +600 overshoots the other end in the same way and must come
        // back to 0.
        QCOMPARE(win->mContainer->x(), -range);
        dragStrip(600);
        QCOMPARE(win->mContainer->x(), 0.0);
        // Dragged, not tapped: no viewer opened over the question.
        QCOMPARE(GlobalConstant::myThirdWin->numChildren(), 1);
    }

    // mBack removes the window at once; the back key slides it out first. Either way the member goes.
    void closing_data()
    {
        QTest::addColumn<bool>("backKey");
        QTest::newRow("mBack") << false;
        QTest::newRow("back key") << true;
    }
    void closing()
    {
        QFETCH(bool, backKey);
        startScripted();
        m_scripted->json(pathOf(GlobalConstant::nQuestionContentURL), GoodDetails);
        QPointer<QuestionContentWin> win = new QuestionContentWin(GlobalConstant::myThirdWin, 7);
        QVERIFY(AppFixture::settled());
        win->txtAnswer->setText(QStringLiteral("未发送的回复"));
        // Starts out as the typed text, so the final comparison with an empty string passes only
        // if the box really reported being cleared while the window closed.
        QString lastText = win->txtAnswer->text();
        connect(win->txtAnswer, &TextEntry::textChanged, this, [&lastText](const QString& text) { lastText = text; });
        if (backKey) {
            BackKeyRules::apply();
            // The key press only starts the slide, so the member still holds the window here.
            // Halfway, after 100 ms, the window has moved to the right; after 200 ms and one frame
            // it has to be gone.
            QCOMPARE(questionWin(), win.data());
            m_f->clock().advance(100);
            QVERIFY(win->x() > 0);
            m_f->clock().advance(100 + FRAME);
        } else {
            m_f->click(win->mBack);
        }
        QVERIFY(!questionWin());
        // Either state is accepted because no deferred deletes are run here: the object may be
        // deleted already, or released and waiting for its deletion.
        QVERIFY(!win || win->isReleased());
        QCOMPARE(lastText, QString());
        QCOMPARE(GlobalConstant::myThirdWin->numChildren(), 0);
    }

    // A tab row opens the tab's list in the second layer; pages of 20 come
    // with pulls past the bottom until an empty one; then nothing is asked.
    void tabPagesFromTheServer()
    {
        QVERIFY(startDemo());
        GlobalConstant::myContentWin->initContentWin(ContentWin::REPLY_PAGE);
        auto* page = qobject_cast<ReplyWin*>(GlobalConstant::myReplyWin.data());
        QVERIFY(AppFixture::settled());
        page->initReplyWin(ReplyWin::TAB_LIST);
        m_f->clock().advance(ReplyWin::SWITCH_MS + FRAME);
        QuestionTabCell* tab = nullptr;
        for (Node* child : page->questionTabList()->content()->children())
            if (auto* row = qobject_cast<QuestionTabCell*>(child)) {
                row->ensureBuilt();
                if (row->tabNameTxt->text() == HypertensionTab)
                    tab = row;
            }
        QVERIFY(tab);
        m_demo->clearJournal();
        m_f->click(tab->editQuestionBn);
        auto* win = qobject_cast<EditTabWin*>(GlobalConstant::mySecondWin->childAt(0));
        QVERIFY(win);
        QCOMPARE(win->myTabId, tab->tabId());
        QCOMPARE(win->mQuestionListMask->rectHeight(), 1280 - 100.0);
        m_f->clock().advance(SecondLayerWin::OPEN_MS + FRAME);
        QCOMPARE(win->x(), 0.0);
        QCOMPARE(GlobalConstant::myHeaderWin->popupsWin(), win);

        QList<int> pageSizes;
        for (int pull = 0; pull < 6; ++pull) {
            QVERIFY(AppFixture::settled());
            if (pull == 0) {
                const DataServerProcess::Request first = m_demo->lastRequest(QStringLiteral("question_list.php"));
                QCOMPARE(first.fieldNames(), QStringList({"uid", "doctorid", "tabid", "page", "amount"}));
                QCOMPARE(first.field("uid"), QString());
                QCOMPARE(first.field("doctorid"), QString());
                QCOMPARE(first.field("tabid"), QString::number(tab->tabId()));
                QCOMPARE(first.field("amount"), QStringLiteral("20"));
                QVERIFY(!FaultCheck::overlayShown());
                m_f->saveScreenshot(QStringLiteral("tab-questions.png"));
            }
            const int before = pull == 0 ? 0 : int(rowsOf(win).size());
            if (pull > 0)
                pullPastBottom(win);
            QVERIFY(AppFixture::settled());
            pageSizes.append(int(rowsOf(win).size()) - before);
        }
        QStringList pagesAsked;
        for (const DataServerProcess::Request& r : m_demo->journal())
            if (r.script() == QStringLiteral("question_list.php"))
                pagesAsked.append(r.field("page"));
        // Page 1 at the opening (counted as the first "pull"), then 2, 3 and the empty 4th; then nothing.
        QCOMPARE(pagesAsked, QStringList({"1", "2", "3", "4"}));
        QCOMPARE(pageSizes, QList<int>({20, 20, 8, 0, 0, 0}));
        QVERIFY(win->isEnd);
        QCOMPARE(win->curPage, 4u);

        // The rows are the server's, in its order, stacked from the top.
        const QList<QuestionContentCell*> rows = rowsOf(win);
        QJsonArray expected;
        for (int p = 1; p <= 3; ++p) {
            const QJsonObject reply = ServerReplies::questionList(tab->tabId(), p);
            for (const QJsonValue& row : listOf(reply, "resultlist"))
                expected.append(row);
        }
        QCOMPARE(rows.size(), expected.size());
        for (int i = 0; i < rows.size(); ++i) {
            const QJsonObject row = expected[i].toObject();
            QCOMPARE(rows[i]->questionId(), row.value("qid").toInteger());
            QCOMPARE(rows[i]->conTxt->text(), row.value("title").toString());
            QCOMPARE(rows[i]->timeTxt->text(), row.value("datetime").toString());
            QCOMPARE(rows[i]->y(), i * QuestionContentCell::HEIGHT);
        }
    }

    // Pages as a scripted server answers them, one step at a time: each step
    // opens the list or pulls it, and the page asked for and the rows shown are checked.
    void paging_data()
    {
        QTest::addColumn<QList<QByteArray>>("replies"); // one per step; "fail" refuses
        QTest::addColumn<QStringList>("pagesAsked");    // per step; "-" when nothing is sent
        QTest::addColumn<QList<int>>("rowsShown");      // per step

        const QByteArray fail = "fail";
        // A full page cannot show that it was the last one, so page 2 is asked for and comes back
        // empty. The third reply only fills the step: with "-" nothing may be sent.
        QTest::newRow("exactly 20 questions") << QList<QByteArray>{questionPage(20), questionPage(0), questionPage(0)}
                                              << QStringList{"1", "2", "-"} << QList<int>{20, 20, 20};
        QTest::newRow("a tab without questions")
            << QList<QByteArray>{questionPage(0), questionPage(0)} << QStringList{"1", "-"} << QList<int>{0, 0};
        // The refusal of page 2 must neither move the counter nor mark the end, so the next pull
        // asks for page 2 again. Ids 21 to 25 then bring the total to 25.
        QTest::newRow("a failed page is asked for again")
            << QList<QByteArray>{questionPage(20), fail, questionPage(5, 21), questionPage(0)}
            << QStringList{"1", "2", "2", "3"} << QList<int>{20, 20, 25, 25};
        // A "resultlist" that is not an array counts as a failed page and not as an empty one, so
        // page 2 is asked for once more.
        QTest::newRow("a reply without a list does not end the tab")
            << QList<QByteArray>{questionPage(20), R"({"result": 1, "resultlist": "none"})", questionPage(3, 21)}
            << QStringList{"1", "2", "2"} << QList<int>{20, 20, 23};
        // The first page holds ids 1 to 20 and the second 20 to 39. Id 20 is already shown, so 20
        // + 19 = 39 rows are expected.
        QTest::newRow("a question listed again is shown once")
            << QList<QByteArray>{questionPage(20), questionPage(20, 20)} << QStringList{"1", "2"} << QList<int>{20, 39};
        // The number and the null are passed over. The object becomes a row even though it has no
        // datetime.
        QTest::newRow("rows that are not objects")
            << QList<QByteArray>{R"({"result": 1, "resultlist": [3, null, {"qid": 4, "title": "t"}]})"}
            << QStringList{"1"} << QList<int>{1};
    }
    void paging()
    {
        QFETCH(QList<QByteArray>, replies);
        QFETCH(QStringList, pagesAsked);
        QFETCH(QList<int>, rowsShown);
        startScripted();
        const QString script = pathOf(GlobalConstant::nDoctorQuestionListURL);
        EditTabWin* win = nullptr;
        for (int step = 0; step < replies.size(); ++step) {
            if (replies[step] == "fail")
                m_scripted->json(script, R"({"result": 0, "msg": "服务器忙"})");
            else
                m_scripted->json(script, replies[step]);
            // The count is taken before the step, so the difference afterwards shows whether
            // exactly one request or none was sent. The newest request is then the one whose form
            // is read.
            const qsizetype asked = m_scripted->received().size();
            if (step == 0)
                win = new EditTabWin(5);
            else
                pullPastBottom(win);
            QVERIFY(AppFixture::settled());
            if (pagesAsked[step] == "-") {
                QCOMPARE(m_scripted->received().size(), asked);
            } else {
                QCOMPARE(m_scripted->received().size(), asked + 1);
                const QUrlQuery form = formOf(m_scripted->received().constLast());
                QCOMPARE(form.queryItemValue("page"), pagesAsked[step]);
                QCOMPARE(form.queryItemValue("tabid"), QStringLiteral("5"));
            }
            QCOMPARE(rowsOf(win).size(), rowsShown[step]);
        }
        // However many pages came, the rows stand one under the other.
        const QList<QuestionContentCell*> rows = rowsOf(win);
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(rows[i]->y(), i * QuestionContentCell::HEIGHT);
    }

    // A pull while a page is on its way asks for nothing more: the page comes once.
    void onePageAtATime()
    {
        const QString script = pathOf(GlobalConstant::nDoctorQuestionListURL);
        EditTabWin* win = openWithPage2Held();
        QVERIFY(win);
        QVERIFY(win->isLoading());
        pullPastBottom(win);
        win->getQuestionList();
        // Counted at once, so a machine too slow to deliver a second request in time still sees it.
        QCOMPARE(GetNetData::liveCount(), 1);
        QTest::qWait(100);
        QCOMPARE(m_scripted->received().size(), 2);
        m_scripted->releaseHeld(script);
        QVERIFY(AppFixture::settled());
        QCOMPARE(rowsOf(win).size(), 40);
        QCOMPARE(win->curPage, 3u);
    }

    // A pull past the top starts the list over from page 1, keeping the rows until it comes;
    // a next page on its way meanwhile is dropped, and paging goes on from page 2.
    void pullPastTopStartsOver()
    {
        const QString script = pathOf(GlobalConstant::nDoctorQuestionListURL);
        EditTabWin* win = openWithPage2Held();
        QVERIFY(win);

        m_scripted->json(script, questionPage(3, 100), -1);
        win->loader()->easing()->scrollToTop();
        pullPastTop(win);
        QVERIFY(AppFixture::waitFor([&] { return m_scripted->received().size() == 3; }));
        QCOMPARE(formOf(m_scripted->received().constLast()).queryItemValue("page"), QStringLiteral("1"));
        QCOMPARE(rowsOf(win).size(), 20);
        m_scripted->releaseHeld(script);
        QVERIFY(AppFixture::settled());
        const QList<QuestionContentCell*> rows = rowsOf(win);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.first()->questionId(), 100);
        QCOMPARE(win->curPage, 2u);
        QVERIFY(!win->loader()->retryPrompt());
    }

    // A tap on a row opens its question at once in the third layer; a drag or a long press opens nothing.
    void rowTaps_data()
    {
        QTest::addColumn<int>("ms");
        QTest::addColumn<QPointF>("travel");
        QTest::addColumn<bool>("opens");
        QTest::newRow("a quick tap") << 100 << QPointF() << true;
        QTest::newRow("19 units across") << 100 << QPointF(19, 0) << true;
        QTest::newRow("20 units across") << 100 << QPointF(20, 0) << false;
        // The short list follows the finger down (a pull), as a long one follows a drag: the travel is
        // counted on the screen, where the finger is, not in the row that moves with it.
        QTest::newRow("19 units down") << 100 << QPointF(0, 19) << true;
        QTest::newRow("20 units down") << 100 << QPointF(0, 20) << false;
        QTest::newRow("held 250 ms") << 250 << QPointF() << false;
    }
    void rowTaps()
    {
        QFETCH(int, ms);
        QFETCH(QPointF, travel);
        QFETCH(bool, opens);
        startScripted();
        m_scripted->json(pathOf(GlobalConstant::nDoctorQuestionListURL), questionPage(3, 40));
        m_scripted->json(pathOf(GlobalConstant::nQuestionContentURL), GoodDetails);
        auto* win = new EditTabWin(5);
        QVERIFY(AppFixture::settled());
        const QuestionContentCell* row = rowsOf(win).at(1);
        const QPointF start = row->mAlpha->mapToScreen(row->mAlpha->localBounds().center());
        m_f->press(start);
        m_f->clock().advance(FRAME);
        m_f->move(start + travel);
        m_f->clock().advance(ms - FRAME);
        m_f->release(start + travel);

        QCOMPARE(bool(questionWin()), opens);
        if (!opens)
            return;
        QCOMPARE(questionWin()->itemId(), 41u);
        QCOMPARE(questionWin()->parentNode(), GlobalConstant::myThirdWin.data());
        QCOMPARE(questionWin()->x(), 0.0);
        QVERIFY(AppFixture::settled());
        QCOMPARE(formOf(m_scripted->received().constLast()).queryItemValue("id"), QStringLiteral("41"));
    }

    // The form names the first empty field (title before content); blanks are
    // the server's to refuse; a saved entry closes the form and the menu comes back.
    void wordForm_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("shownToast");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<bool>("saved");
        QTest::newRow("both empty") << QString() << QString() << "请输入词库标题" << false << false;
        QTest::newRow("no content") << "复诊提醒" << QString() << "请输入词库内容" << false << false;
        QTest::newRow("no title") << QString() << "请按时复诊。"
                                  << "请输入词库标题" << false << false;
        // The server refuses a title of two blanks with the same words the form uses for an empty
        // one. Only `sent` tells this row from "no title".
        QTest::newRow("a blank title") << "  "
                                       << "请按时复诊。"
                                       << "请输入词库标题" << true << false;
        // The blanks around the title and the line break in the content must arrive unchanged,
        // because expectSent() compares the fields with the text exactly as typed here.
        QTest::newRow("both given") << " 复诊提醒 "
                                    << "请在复诊前一周\n完成血常规检查。"
                                    << "词库添加成功" << true << true;
    }
    void wordForm()
    {
        QFETCH(QString, title);
        QFETCH(QString, content);
        QFETCH(QString, shownToast);
        QFETCH(bool, sent);
        QFETCH(bool, saved);
        QVERIFY(startDemo());
        NewPageWin* menu = openWordForm();
        QVERIFY(menu);
        QPointer<IncreaseWordWin> form = qobject_cast<IncreaseWordWin*>(menu->wordWin.data());
        QVERIFY(form);
        QCOMPARE(form->titleTxt->text(), QString());
        QCOMPARE(form->contentTxt->text(), QString());
        // One row is enough for the picture of the empty form, so the screenshot is taken before
        // any text goes in.
        if (title.isEmpty() && content.isEmpty())
            m_f->saveScreenshot(QStringLiteral("word-form.png"));
        form->titleTxt->setText(title);
        form->contentTxt->setText(content);
        m_demo->clearJournal();

        m_f->click(form->saveBn);
        QVERIFY(AppFixture::settled());

        QCOMPARE(toast(), shownToast);
        expectSent(QStringLiteral("add_database.php"), sent,
                   {{"did", GlobalConstant::myDoctorID}, {"title", title}, {"content", content}});
        if (QTest::currentTestFailed())
            return;
        // The closing time is waited out in the refused rows as well, so a form that closed by
        // mistake after a refusal would be caught by the checks below.
        m_f->clock().advance(IncreaseWordWin::CLOSE_MS + FRAME);
        AppFixture::flushDeletes();
        if (!saved) {
            QVERIFY(form);
            QCOMPARE(menu->wordWin.data(), form.data());
            QCOMPARE(form->titleTxt->text(), title);
            QCOMPARE(form->contentTxt->text(), content);
            QVERIFY(form->saveBn->isActive());
            return;
        }
        QVERIFY(!form);
        QVERIFY(!menu->wordWin);
        // 360 is half the 720-unit width: the menu is back in the middle and fully visible, not
        // left partway through its return.
        QCOMPARE(menu->x(), 360 - menu->width() / 2);
        QCOMPARE(menu->alpha(), 1.0);
    }

    // Cancel and the back key close the form the same way: it slides out to
    // the right while the menu comes back; the next back key closes the menu.
    void wordFormCloses_data()
    {
        QTest::addColumn<bool>("backKey");
        QTest::newRow("cancellBn") << false;
        QTest::newRow("back key") << true;
    }
    void wordFormCloses()
    {
        QFETCH(bool, backKey);
        startScripted();
        NewPageWin* menu = openWordForm();
        QVERIFY(menu);
        QPointer<IncreaseWordWin> form = qobject_cast<IncreaseWordWin*>(menu->wordWin.data());
        QVERIFY(form);
        // Opened from the menu the form is centred; the menu's scroller holds it at the top.
        QCOMPARE(form->x(), 360 - form->width() / 2);
        form->titleTxt->setText(QStringLiteral("不要的标题"));
        if (backKey)
            BackKeyRules::apply();
        else
            m_f->click(form->cancellBn);
        // The typed title is a change: the doctor gives it up.
        QVERIFY(menu->wordWin);
        QVERIFY(discardOnLeaving(*m_f));
        QVERIFY(!menu->wordWin);
        m_f->clock().advance(NewPageWin::EASING_MS / 2);
        QVERIFY(form->x() > 360 - form->width() / 2);
        QVERIFY(menu->x() > -720 && menu->alpha() > 0);
        m_f->clock().advance(NewPageWin::EASING_MS / 2 + FRAME);
        AppFixture::flushDeletes();
        QVERIFY(!form);
        QCOMPARE(menu->x(), 360 - menu->width() / 2);
        QCOMPARE(menu->alpha(), 1.0);
        QVERIFY(m_scripted->received().isEmpty());

        BackKeyRules::apply();
        QVERIFY(!GlobalConstant::myNewPageWin);
    }

    // Made by itself, the form lies at (360 − width ÷ 2, 15) on top of the top-most layer.
    void wordFormPlace()
    {
        startScripted();
        auto* form = new IncreaseWordWin();
        QCOMPARE(form->parentNode(), GlobalConstant::myTopmostMc.data());
        QCOMPARE(GlobalConstant::myTopmostMc->children().constLast(), form);
        QCOMPARE(form->x(), 360 - form->width() / 2);
        QCOMPARE(form->y(), 15.0);
    }

    // Every request of these screens through the fault table: no crash, the
    // request client's toast, what was typed kept, and working again after.
    void faults_data()
    {
        FaultTable::addRows("screen", {"question", "answer", "first page", "next page", "word entry"});
    }
    void faults()
    {
        QFETCH(QString, screen);
        QFETCH(Fault, fault);
        startScripted();
        const QString detailsScript = pathOf(GlobalConstant::nQuestionContentURL);
        m_scripted->json(detailsScript, GoodDetails);
        FaultScreen s;
        QPointer<QuestionContentWin> question;
        QPointer<EditTabWin> list;
        QPointer<IncreaseWordWin> word;
        const QString goodTitle = QJsonDocument::fromJson(GoodDetails).object().value("title").toString();

        if (screen == "question") {
            s.script = detailsScript;
            s.address = &GlobalConstant::nQuestionContentURL;
            s.goodReply = GoodDetails;
            s.send = [&] { question = new QuestionContentWin(GlobalConstant::myThirdWin, 7); };
            s.ready = [&] { return question && question == questionWin() && question->mBack->isActive(); };
            s.recovered = [&] { return questionWin() && questionWin()->txtTitle->text() == goodTitle; };
            // The window shows what it got; closed and opened again, it asks again.
            s.retry = [&] {
                m_f->click(question->mBack);
                question = new QuestionContentWin(GlobalConstant::myThirdWin, 7);
            };
        } else if (screen == "answer") {
            question = new QuestionContentWin(GlobalConstant::myThirdWin, 7);
            QVERIFY(AppFixture::settled());
            question->txtAnswer->setText(QStringLiteral("先按时服药，一周后复诊。"));
            s.script = pathOf(GlobalConstant::nAnswerQuestionURL);
            s.address = &GlobalConstant::nAnswerQuestionURL;
            s.goodReply = R"({"result": 1, "aid": 99})";
            s.send = [&] { m_f->click(question->mQuestionAnswerSubmit); };
            s.typed = [&] { return question ? question->txtAnswer->text() : QString(); };
            s.ready = [&] {
                return question && question == questionWin() && question->mQuestionAnswerSubmit->isActive();
            };
            // Sent, the window gave way to a fresh one on the same question.
            s.recovered = [&] { return !question && questionWin() && questionWin()->txtTitle->text() == goodTitle; };
            s.toastFor.insert(Fault::WrongTypes, QStringLiteral("发送成功"));
            s.toastFor.insert(Fault::HugeBody, QStringLiteral("发送成功"));
        } else if (screen == "first page") {
            s.script = pathOf(GlobalConstant::nDoctorQuestionListURL);
            s.address = &GlobalConstant::nDoctorQuestionListURL;
            s.goodReply = questionPage(20);
            s.send = [&] { list = new EditTabWin(5); };
            // A failure leaves the retry prompt; a success of other types shows no rows.
            s.ready = [&] { return list && (list->loader()->retryPrompt() || FaultTable::reachesSuccess(fault)); };
            s.recovered = [&] { return list && rowsOf(list).size() == 20; };
            // The way back: a tap on the prompt, else a pull past the top.
            s.retry = [&] {
                if (RetryPrompt* prompt = list->loader()->retryPrompt())
                    m_f->click(prompt->area);
                else
                    pullPastTop(list);
            };
            for (Fault good : FaultTable::all())
                if (FaultTable::reachesSuccess(good))
                    s.toastFor.insert(good, QString());
        } else if (screen == "next page") {
            const QString listScript = pathOf(GlobalConstant::nDoctorQuestionListURL);
            m_scripted->json(listScript, questionPage(20));
            list = new EditTabWin(5);
            QVERIFY(AppFixture::settled());
            QCOMPARE(rowsOf(list).size(), 20);
            s.script = listScript;
            s.address = &GlobalConstant::nDoctorQuestionListURL;
            s.goodReply = questionPage(5, 21);
            s.send = [&] { pullPastBottom(list); };
            s.ready = [&] { return list && !list->isLoading() && list->curPage == 2 && !list->isEnd; };
            s.recovered = [&] { return list && rowsOf(list).size() == 25; };
        } else {
            word = new IncreaseWordWin();
            word->titleTxt->setText(QStringLiteral("服药须知"));
            word->contentTxt->setText(QStringLiteral("降压药需长期规律服用。"));
            s.script = pathOf(GlobalConstant::nAddDatabaseURL);
            s.address = &GlobalConstant::nAddDatabaseURL;
            s.goodReply = R"({"result": 1, "id": 4})";
            s.send = [&] { m_f->click(word->saveBn); };
            s.typed = [&] {
                return word ? word->titleTxt->text() + QLatin1Char('/') + word->contentTxt->text() : QString();
            };
            s.ready = [&] { return word && !word->isClosing() && word->saveBn->isActive(); };
            s.recovered = [&] { return !word || word->isClosing(); };
            s.toastFor.insert(Fault::WrongTypes, IncreaseWordWin::ADDED);
            s.toastFor.insert(Fault::HugeBody, IncreaseWordWin::ADDED);
        }
        if (QTest::currentTestFailed())
            return;
        FaultCheck(*m_f, *m_scripted).run(fault, s);
    }

private:
    // A fresh frame (header, content, layers) over a fresh window.
    void startFrame(QSize screen = QSize(720, 1280), QScreen* display = nullptr)
    {
        // The fixture comes first because the web view and the main frame are built on its stage.
        // The doctor's number is set last; the tests find it again in the "did" field of what they
        // send.
        m_f = std::make_unique<AppFixture>(screen, display);
        GlobalConstant::myStatWebView = m_f->webViews().create(m_f->stage());
        buildMainFrame();
        GlobalConstant::myDoctorID = QStringLiteral("42");
    }

    void startScripted()
    {
        startFrame();
        m_scripted = std::make_unique<ScriptedHttpServer>();
        // All three base addresses lead to the one scripted server, so requests are told apart by
        // their path alone.
        GlobalConstant::configure(m_scripted->baseUrl(), m_scripted->baseUrl(), m_scripted->baseUrl());
    }

    bool startDemo()
    {
        startFrame();
        QString error;
        m_demo = startDemoSession(&error);
        // The reason goes to the log, and the caller's QVERIFY turns the false result into a
        // failed test.
        if (!m_demo)
            qWarning("%s", qPrintable(error));
        return bool(m_demo);
    }

    // The first question of the demo's hypertension tab whose details satisfy
    // `wanted`: {"qid", "details"}; empty when none does.
    QJsonObject demoQuestion(const std::function<bool(const QJsonObject&)>& wanted)
    {
        const QJsonObject tabs = ServerReplies::tabList();
        qint64 tab = -1;
        for (const QJsonValue& row : listOf(tabs, "resultlist"))
            if (row.toObject().value("tabname").toString() == HypertensionTab)
                tab = row.toObject().value("id").toInteger();
        for (int page = 1; tab >= 0 && page < 10; ++page) {
            const QJsonObject reply = ServerReplies::questionList(tab, page);
            const QJsonArray rows = listOf(reply, "resultlist");
            if (rows.isEmpty())
                break;
            for (const QJsonValue& row : rows) {
                const qint64 qid = row.toObject().value("qid").toInteger();
                const QJsonObject details = ServerReplies::questionDetails(qid);
                if (wanted(details))
                    return {{"qid", qid}, {"details", details}};
            }
        }
        return {};
    }

    // Whether the demo server got `script` since its journal was cleared, and
    // then with exactly these fields, in this order, as typed.
    void expectSent(const QString& script, bool sent, const DataServerProcess::Pairs& fields)
    {
        // A request that was never made comes back with an empty method, and that is what tells
        // "sent" from "not sent". A failed comparison leaves only this helper, so callers have to
        // check QTest::currentTestFailed().
        const DataServerProcess::Request request = m_demo->lastRequest(script);
        QCOMPARE(!request.method.isEmpty(), sent);
        if (sent)
            QCOMPARE(request.fields, fields);
    }

    // The new-post menu, opened and making way for the word form.
    NewPageWin* openWordForm()
    {
        // Returns null when the menu did not open or does not offer the word entry, so callers
        // verify the result before using it. Both movements are waited out, so the form is at rest
        // when the menu is returned.
        NewPageWin::open();
        m_f->clock().advance(NewPageWin::EASING_MS + FRAME);
        auto* menu = qobject_cast<NewPageWin*>(GlobalConstant::myNewPageWin.data());
        if (!menu || !menu->isOffered(menu->addWordBn))
            return nullptr;
        m_f->click(menu->addWordBn);
        m_f->clock().advance(NewPageWin::EASING_MS + FRAME);
        return menu;
    }

    // A tab's list with page 1 shown and page 2 asked for, its answer held; nullptr on failure.
    EditTabWin* openWithPage2Held()
    {
        startScripted();
        const QString script = pathOf(GlobalConstant::nDoctorQuestionListURL);
        m_scripted->json(script, questionPage(20));
        auto* win = new EditTabWin(5);
        if (!AppFixture::settled())
            return nullptr;
        m_scripted->json(script, questionPage(20, 21), -1);
        pullPastBottom(win);
        return AppFixture::waitFor([&] { return m_scripted->received().size() == 2; }) ? win : nullptr;
    }

    // Pulls the list down from near its top past the overscroll limit.
    void pullPastTop(EditTabWin* win)
    {
        const Node* mask = win->mQuestionListMask;
        pullDown(*m_f, mask->mapToScreen(QPointF(GlobalConstant::MAIN_WIDTH / 2, mask->height() * 0.15)));
    }

    // Drags the list to its end in slow strokes (no coasting), then past it
    // by more than the pull limit, and lets the bounce end.
    void pullPastBottom(EditTabWin* win)
    {
        const Node* mask = win->mQuestionListMask;
        const double scale = GlobalConstant::myScale;
        // Strokes start in the middle of the list at 85% of its height and run upwards. The
        // longest one in the loop covers 60%, so it ends at 25% and the finger stays inside the
        // list.
        const QPointF low = mask->mapToScreen(QPointF(GlobalConstant::MAIN_WIDTH / 2, mask->height() * 0.85));
        const auto slowStroke = [&](double px) {
            m_f->press(low);
            m_f->clock().advance(FRAME);
            constexpr int Steps = 30;
            for (int i = 1; i <= Steps; ++i) {
                m_f->move(low - QPointF(0, px * i / Steps));
                m_f->clock().advance(FRAME);
            }
            // The finger rests before it lifts, so the list sees a slow release and does not roll
            // on. The distance moved is then exactly the stroke, which the loop below counts on.
            m_f->clock().advance(EasingAction::MOVE_TIMER_ROLL_MAX);
            m_f->release(low - QPointF(0, px));
            m_f->clock().advance(EasingAction::BOUNCE_MS + FRAME);
        };
        // The content's y when its last row touches the bottom of the mask. With content 2400
        // high, a mask 1180 high and a mask y of 100, it is 100 - 1220 = -1120. Content shorter
        // than the mask gives a value below the mask's top, so the loop makes no stroke.
        const double endY = mask->y() - std::ceil(win->mContent->height() - mask->height());
        // Each stroke covers at most what is left, so the list reaches its end without being
        // pulled past it too early and asking for a page. One unit of tolerance absorbs rounding,
        // and the limit of 20 strokes stops the loop if the list does not move.
        for (int i = 0; i < 20 && win->mContent->y() > endY + 1; ++i)
            slowStroke(std::min(mask->height() * 0.6 * scale, (win->mContent->y() - endY) * scale));
        // The limit is a sixth of the stage height in layout units: 1280 / 6 = 213.33, rounded
        // down to 213. The last stroke is then 273 units, converted back to pixels by the scale.
        const double limit = std::floor(GlobalConstant::myStageHeight / scale / 6.0);
        slowStroke((limit + 60) * scale);
    }

    std::unique_ptr<AppFixture> m_f;
    std::unique_ptr<DataServerProcess> m_demo;
    std::unique_ptr<ScriptedHttpServer> m_scripted;
    std::unique_ptr<FakeSoftKeyboard> m_keyboard;
    ServiceSlot<SoftKeyboard>::Installed m_keyboardInstalled;
};

QTEST_MAIN(TestQuestions)
#include "tst_questions.moc"
