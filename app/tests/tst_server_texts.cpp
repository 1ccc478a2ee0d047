/*
 * Checks that text received from a server is cut to a bound for its kind and that, even at 20
 * million characters, it appears quickly and stays inside its box on the screen. One data-driven
 * test compares exact shortened strings; the other puts a huge text into a dialog, the toast or
 * the home tab and measures the laid-out result in screen coordinates. Replies come from a
 * scripted local HTTP server, so a reply has to be scripted before the step that requests it.
 * Fixture and server are built anew for each data row.
 */
#include "AppFixture.h"
#include "AppSteps.h"
#include "ScriptedHttpServer.h"

#include "display/Label.h"
#include "display/TouchArea.h"
#include "main/MainForm.h"
#include "static/AlertWin.h"
#include "static/CommonInfoBall.h"
#include "static/GetNetData.h"
#include "static/GlobalConstant.h"
#include "win/ConfirmWin.h"
#include "win/NotificationConfirmWin.h"
#include "win/content/PageWin.h"
#include "win/content/Pages.h"
#include "win/content/RemindAffairs.h"
#include "win/content/RemindTop.h"
#include "win/content/RemindWin.h"
#include "win/topmostWin/TopmostMc.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// Generous: a text that reaches layout whole takes minutes at these sizes.
constexpr qint64 BudgetMs = 1000;
// Through the network the 20 MB reply is also sent and decoded.
constexpr qint64 RoundTripBudgetMs = 5000;
const QSize Screen(720, 1280);

// Each value needs a row in the places list and a case in the switch, which has no default.
enum class Place { Notice, Question, Alert, Toast, Profile, Ranking, Reminders };

// Words, Chinese text and line breaks, so both wrapping and line counts are exercised.
QString longText(qsizetype chars)
{
    // The piece is 30 UTF-16 units long, so 1024 characters take 35 pieces (1050 units), and the
    // last one is cut.
    const QString piece = QStringLiteral("系统维护中，暂停服务 maintenance window\n");
    QString text;
    text.reserve(chars);
    while (text.size() < chars)
        text += piece;
    text.truncate(chars);
    return text;
}

QRectF screenRect(const Node* node, double w, double h)
{
    // Two opposite corners are mapped, so any scaling between the node and the screen is included
    // in the size.
    return QRectF(node->mapToScreen(QPointF(0, 0)), node->mapToScreen(QPointF(w, h)));
}

QRectF screenRect(const Node* node)
{
    const QRectF b = node->localBounds();
    return screenRect(node, b.width(), b.height());
}

// The laid-out text itself, not the item that holds it.
QRectF textRect(const Label* label)
{
    return screenRect(label, label->textWidth(), label->textHeight());
}

// Depth-first search for the first label whose text begins like the given one. It returns null
// when no label below root matches; root itself is not tested.
Label* findLabel(Node* root, const QString& start)
{
    for (Node* child : root->children()) {
        // Only six characters are compared, because the label holds a shortened text that no
        // longer equals the full one.
        if (auto* label = qobject_cast<Label*>(child); label && label->text().startsWith(start.left(6)))
            return label;
        if (Label* found = findLabel(child, start))
            return found;
    }
    return nullptr;
}

QByteArray jsonWith(const QJsonObject& members)
{
    QJsonObject reply = members;
    // Inserted last, so it replaces any "result" member the caller passed.
    reply.insert("result", 1);
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

} // namespace

// Lets Place travel through addColumn and QFETCH; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Place)

class TestServerTexts : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_f = std::make_unique<AppFixture>(Screen);
        m_server = std::make_unique<ScriptedHttpServer>();
        // Every row gets a new server, so the base addresses have to be set again before anything
        // sends a request.
        GlobalConstant::configure(m_server->baseUrl(), m_server->baseUrl(), m_server->baseUrl());
    }

    void cleanup()
    {
        // Checked while the fixture and the server both still exist.
        QVERIFY(AppFixture::settled());
        m_f.reset();
        m_server.reset();
    }

    void boundPerKind_data()
    {
        QTest::addColumn<QString>("text");
        // The kind travels as a plain int and is cast back in the test, which spares it a metatype
        // declaration.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        const auto notice = int(ServerText::Kind::Notice);
        const auto field = int(ServerText::Kind::Field);
        QTest::newRow("fits") << "医生" << field << "医生";
        QTest::newRow("exactly the bound") << QString(40, 'x') << field << QString(40, 'x');
        // The ellipsis counts towards the bound of 40: 41 units become 39 plus the ellipsis.
        QTest::newRow("one more") << QString(41, 'x') << field << QString(39, 'x') + QChar(0x2026);
        // A character outside the basic plane is two code units: never cut in half.
        const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
        // Keeping 39 units would split the pair at positions 38 and 39, so the cut moves back to
        // 38 and the result is 39 units long.
        QTest::newRow("pair at the cut") << QString(38, 'x') + face + "yy" << field << QString(38, 'x') + QChar(0x2026);
        QTest::newRow("pair before the cut")
            << QString(37, 'x') + face + "yy" << field << QString(37, 'x') + face + QChar(0x2026);
        QTest::newRow("notice keeps more") << QString(2500, 'n') << notice << QString(1999, 'n') + QChar(0x2026);
        // Each break character becomes one space, so the closing CR LF leaves two.
        QTest::newRow("a field is one line") << "王\n医生\r\n" << field << "王 医生  ";
        QTest::newRow("a notice keeps its lines") << "第一行\n第二行" << notice << "第一行\n第二行";
        QTest::newRow("own texts are whole")
            << QString(5000, 'o') << int(ServerText::Kind::Local) << QString(5000, 'o');
    }
    void boundPerKind()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QString, shown);
        // The same expectation is checked twice: on the plain function, then through a label that
        // is given its kind before its text.
        QCOMPARE(ServerText::shown(text, ServerText::Kind(kind)), shown);
        Label label;
        label.setServerKind(ServerText::Kind(kind));
        label.setText(text);
        QCOMPARE(label.text(), shown);
    }

    void longTextsStayInTheirBoxes_data()
    {
        QTest::addColumn<Place>("place");
        QTest::addColumn<qsizetype>("chars");
        const QList<QPair<const char*, Place>> places{{"notice", Place::Notice},      {"question", Place::Question},
                                                      {"alert", Place::Alert},        {"toast", Place::Toast},
                                                      {"profile", Place::Profile},    {"ranking", Place::Ranking},
                                                      {"reminders", Place::Reminders}};
        // Sizes count UTF-16 units; as UTF-8 the Chinese characters take three bytes each, so a
        // reply is larger than its row name says.
        const QList<QPair<const char*, qsizetype>> sizes{
            {"1 KB", 1024}, {"100 KB", 100 * 1024}, {"20 MB", 20 * 1024 * 1024}};
        for (const auto& [placeName, place] : places)
            for (const auto& [sizeName, chars] : sizes)
                QTest::addRow("%s, %s", placeName, sizeName) << place << chars;
    }
    void longTextsStayInTheirBoxes()
    {
        QFETCH(Place, place);
        QFETCH(qsizetype, chars);
        const QString text = longText(chars);
        const QRectF window(QPointF(0, 0), QSizeF(Screen));
        QElapsedTimer clock;
        // Started after the text is built, so only showing it counts against the budget.
        clock.start();
        switch (place) {
        case Place::Notice: {
            NotificationConfirmWin* win = NotificationConfirmWin::show(m_f->stage(), text);
            QVERIFY(clock.elapsed() < BudgetMs);
            checkDialog(win, win->mConfirmOK(), text, window);
            break;
        }
        case Place::Question: {
            ConfirmWin* win = ConfirmWin::show(text);
            QVERIFY(clock.elapsed() < BudgetMs);
            checkDialog(win, win->mConfirmOK(), text, window);
            QVERIFY(window.contains(screenRect(win->mConfirmCancel())));
            break;
        }
        case Place::Alert: {
            AlertWin* win = AlertWin::show(text);
            QVERIFY(clock.elapsed() < BudgetMs);
            checkDialog(win, win->mConfirmOK(), text, window);
            break;
        }
        case Place::Toast: {
            // A result of 0 makes the request fail, and the failure is what brings the message to
            // the toast.
            m_server->json("/x.php", QJsonDocument(QJsonObject{{"result", 0}, {"msg", text}}).toJson());
            bool failed = false;
            QObject caller;
            GetNetData::send(m_server->url("/x.php"), FormFields(), &caller, {}, [&] { failed = true; });
            QVERIFY(AppFixture::waitFor([&] { return failed; }, RoundTripBudgetMs));
            QVERIFY(clock.elapsed() < RoundTripBudgetMs);
            Label* shown = GlobalConstant::myComInfoBall->infoTxt;
            QVERIFY(shown->text().size() <= ServerText::maxChars(ServerText::Kind::Toast));
            // Without its last character, the ellipsis, the shown text must be an unchanged
            // beginning of the original.
            QVERIFY(text.startsWith(shown->text().chopped(1)));
            QVERIFY(window.contains(screenRect(GlobalConstant::myComInfoBall)));
            break;
        }
        case Place::Profile: {
            // Six members share the size of the reply.
            const QString part = text.left(chars / 6);
            // Even the smallest size gives 1024 / 6 = 170 characters per member, well over the
            // field bound of 40.
            RemindTop* top = openHome(jsonWith({{"name", part},
                                                {"title", part},
                                                {"hospital", part},
                                                {"department", part},
                                                {"focuscount", part},
                                                {"readcount_blog", part}}));
            QVERIFY(clock.elapsed() < RoundTripBudgetMs);
            for (Label* label : {top->txtName, top->txtTitle, top->txtHospital, top->fansTxt, top->blogCount})
                checkField(label, window);
            QVERIFY(window.contains(screenRect(top->columnBn)));
            break;
        }
        case Place::Ranking: {
            m_server->json("/quorina/doctor_ranking.php", jsonWith({{"strscore", text}, {"rank", text}}));
            RemindTop* top = openHome(jsonWith({{"name", "王医生"}}));
            // A dash stands in the label until the ranking arrives, so its change marks the reply
            // as shown.
            QVERIFY(AppFixture::waitFor([&] { return top->txtRank->text() != "-"; }, RoundTripBudgetMs));
            QVERIFY(clock.elapsed() < RoundTripBudgetMs);
            checkField(top->txtScore, window);
            checkField(top->txtRank, window);
            break;
        }
        case Place::Reminders: {
            m_server->json("/quorina/doctor_notification.php", jsonWith({{"newmessage", text}}));
            QVERIFY(openHome(jsonWith({{"name", "王医生"}})));
            RemindAffairs* affairs = remindWin()->remindAffairs();
            // Uses contains, not a comparison from the start, so other words may precede the
            // server's text.
            QVERIFY(AppFixture::waitFor([&] { return affairs->messageTxt->text().contains(text.left(6)); },
                                        RoundTripBudgetMs));
            QVERIFY(clock.elapsed() < RoundTripBudgetMs);
            checkField(affairs->messageTxt, window);
            break;
        }
        }
    }

private:
    // A failed QVERIFY leaves only this helper; the row is marked failed, but the caller
    // continues.
    static void checkDialog(Node* win, TouchArea* ok, const QString& text, const QRectF& window)
    {
        QVERIFY(win);
        Label* message = findLabel(win, text);
        QVERIFY(message);
        QVERIFY(message->text().size() <= ServerText::maxChars(ServerText::Kind::Notice));
        const QRectF button = screenRect(ok);
        QVERIFY2(window.contains(button), "the button stays on the screen");
        const QRectF shown = textRect(message);
        QVERIFY2(shown.bottom() <= button.top(), "the message ends above the button");
        QVERIFY(window.contains(shown));
        // Every size used here exceeds 200 characters, so the label must report that it was
        // truncated.
        QVERIFY(message->isTruncated() || text.size() <= 200);
    }

    static void checkField(Label* label, const QRectF& window)
    {
        QVERIFY(label->text().size() <= ServerText::maxChars(ServerText::Kind::Field));
        // Both heights are in the label's own units. One line passes with some slack, while two
        // full lines reach the limit and fail.
        QVERIFY2(label->textHeight() < 2 * label->lineHeight(), "one line");
        QVERIFY2(window.contains(textRect(label)),
                 qPrintable(QStringLiteral("%1 at x %2").arg(label->text()).arg(label->mapToScreen({}).x())));
    }

    // Null until the window exists, which lets openHome poll it.
    static RemindWin* remindWin() { return qobject_cast<RemindWin*>(GlobalConstant::myRemindWin.data()); }

    // The home tab with the given profile, as the signed-in main frame shows it.
    RemindTop* openHome(const QByteArray& profile)
    {
        // Pages are registered and the profile is scripted before the frame is built and asks for
        // it.
        Pages::registerAll();
        m_server->json("/quorina/doctor_info.php", profile);
        MainForm* form = buildMainFrame();
        form->getDoctorInfo();
        // The window and its top part are both awaited; on timeout the result is null.
        if (!AppFixture::waitFor([] { return remindWin() && remindWin()->remindTop(); }, RoundTripBudgetMs))
            return nullptr;
        return remindWin()->remindTop();
    }

    // Default destruction would run in reverse order and end the server first; cleanup resets the
    // fixture before it.
    std::unique_ptr<AppFixture> m_f;
    std::unique_ptr<ScriptedHttpServer> m_server;
};

// The test class is defined in this source, so its moc output has to be included after it.
QTEST_MAIN(TestServerTexts)
#include "tst_server_texts.moc"
