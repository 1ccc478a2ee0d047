#include "AppFixture.h"
#include "AppSteps.h"
#include "ScriptedHttpServer.h"

#include "display/TextEntry.h"
#include "main/MainForm.h"
#include "static/GlobalConstant.h"
#include "win/FooterWin.h"
#include "win/header/newPage/IncreaseTimeWin.h"
#include "win/header/newPage/IncreaseWordWin.h"
#include "win/secondWin/schedule/ScheduleForm.h"
#include "win/thirdWin/PreDiagnosisMemo.h"
#include "win/topmostWin/TopmostMc.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QQuickItem>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

const QString Backup = QStringLiteral("/quorina/doctor_booking_backup.php");
constexpr qint64 SETTLED_MS = 1000;

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A busy thread on every core while it lives: the machine under load.
class BusyCores {
public:
    BusyCores()
    {
        for (int i = 0; i < QThread::idealThreadCount(); ++i)
            m_threads.emplace_back([this] {
                volatile unsigned long long n = 0;
                while (!m_stop.load(std::memory_order_relaxed))
                    n = n + 1;
            });
    }
    ~BusyCores()
    {
        m_stop = true;
        for (std::thread& t : m_threads)
            t.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

// When the keys come: after the click, or while the button is still down (the press moved the focus).
enum class Keys { AfterTheClick, WhileHeld };

void postMouse(QQuickWindow& window, QEvent::Type type, QPointF at)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QCoreApplication::postEvent(
        &window, new QMouseEvent(type, at, at, window.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier));
}

void postKeys(QQuickWindow& window, const QString& keys)
{
    for (const QChar c : keys) {
        // Qt's key codes of ASCII letters are their capitals; digits and space are themselves.
        const int key = c.toUpper().unicode();
        QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(c)));
        QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, QString(c)));
    }
}

// Queues a click at `at` (screen pixels) and each character of `keys` on the window, as the
// system queues what it reads from the devices: all of it waits until the event loop runs.
void queueClickAndKeys(QQuickWindow& window, QPointF at, const QString& keys, Keys when)
{
    postMouse(window, QEvent::MouseButtonPress, at);
    if (when == Keys::WhileHeld)
        postKeys(window, keys);
    postMouse(window, QEvent::MouseButtonRelease, at);
    if (when == Keys::AfterTheClick)
        postKeys(window, keys);
}

QPointF centreOf(const Node* node)
{
    return node->mapToScreen(node->localBounds().center());
}

// A click somewhere in a window and what is typed at once after it, into `entry`.
struct Typing {
    QPointer<TextEntry> entry;
    QPointF at;
    QString keys;
};
// Opens a window (its requests answered by `server`) and says where to click and what to type.
using Script = std::function<QList<Typing>(ScriptedHttpServer& server)>;

PreDiagnosisMemo* openMemo(ScriptedHttpServer& server, const QString& saved)
{
    server.json(Backup, json({{"result", 1}, {"content", saved}}));
    return new PreDiagnosisMemo(57);
}

QList<Typing> memoCardBelowItsLine(ScriptedHttpServer& server)
{
    PreDiagnosisMemo* memo = openMemo(server, {});
    return {{memo->contentTxt, memo->contentTxt->mapToScreen(QPointF(300, 300)), QStringLiteral("memo text abc")}};
}

QList<Typing> memoTextLine(ScriptedHttpServer& server)
{
    PreDiagnosisMemo* memo = openMemo(server, {});
    return {{memo->contentTxt, centreOf(memo->contentTxt), QStringLiteral("memo text abc")}};
}

QList<Typing> slotFormFieldAfterField(ScriptedHttpServer&)
{
    ScheduleForm* form = (new IncreaseTimeWin())->form();
    return {{form->durationTxt, centreOf(form->durationTxt), QStringLiteral("60")},
            {form->priceTxt, centreOf(form->priceTxt), QStringLiteral("120")},
            {form->remarkTxt, centreOf(form->remarkTxt), QStringLiteral("abc")},
            {form->durationTxt, centreOf(form->durationTxt), QStringLiteral("5")}};
}

QList<Typing> wordFormBoxes(ScriptedHttpServer&)
{
    auto* word = new IncreaseWordWin();
    // Beside each entry's own line, in the box around it.
    const QPointF titleBox = word->titleTxt->mapToScreen(QPointF(-8, 0));
    const QPointF contentBox = word->contentTxt->mapToScreen(QPointF(40, 120));
    return {{word->titleTxt, titleBox, QStringLiteral("follow up")},
            {word->contentTxt, contentBox, QStringLiteral("see you in 7 days")},
            {word->titleTxt, titleBox, QStringLiteral(" now")}};
}

} // namespace

Q_DECLARE_METATYPE(Script)
Q_DECLARE_METATYPE(Keys)

// What is typed at once after a click lands in the clicked field, whatever the load:
// every event is queued before the first one is handled, and each core is busy meanwhile.
class TestKeystrokes : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_app = std::make_unique<AppFixture>();
        MainForm::footerFactory = [] { return new FooterWin(); };
        buildMainFrame();
        m_server = std::make_unique<ScriptedHttpServer>();
        GlobalConstant::configure(m_server->baseUrl(), m_server->baseUrl(), m_server->baseUrl());
    }

    void cleanup()
    {
        AppFixture::settled();
        if (GlobalConstant::myMainForm)
            GlobalConstant::myMainForm->removeFromParent();
        if (GlobalConstant::myTopmostMc)
            GlobalConstant::myTopmostMc->removeFromParent();
        MainForm::footerFactory = {};
        AppFixture::flushDeletes();
        m_app.reset();
        m_server.reset();
    }

    void keysFollowTheClickUnderLoad_data()
    {
        QTest::addColumn<Script>("script");
        QTest::addColumn<Keys>("when");
        const std::pair<const char*, Script> windows[] = {{"memo: the card below its line", memoCardBelowItsLine},
                                                          {"memo: its line", memoTextLine},
                                                          {"slot form: field after field", slotFormFieldAfterField},
                                                          {"word form: box after box", wordFormBoxes}};
        for (const auto& [name, script] : windows) {
            QTest::addRow("%s, keys after the click", name) << script << Keys::AfterTheClick;
            QTest::addRow("%s, keys while the button is down", name) << script << Keys::WhileHeld;
        }
    }
    void keysFollowTheClickUnderLoad()
    {
        QFETCH(Script, script);
        QFETCH(Keys, when);
        const QList<Typing> typing = script(*m_server);
        m_app->clock().advance(SETTLED_MS);
        QVERIFY(AppFixture::settled());
        m_app->clock().advance(SETTLED_MS);

        QHash<TextEntry*, QString> expected;
        {
            BusyCores load;
            emit m_app->window().afterAnimating();
            for (const Typing& t : typing) {
                QVERIFY(t.entry);
                queueClickAndKeys(m_app->window(), t.at, t.keys, when);
                expected[t.entry] += t.keys;
            }
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(it.key()->text(), it.value());
        QVERIFY(typing.last().entry->hasFocus());
    }

private:
    std::unique_ptr<AppFixture> m_app;
    std::unique_ptr<ScriptedHttpServer> m_server;
};

QTEST_MAIN(TestKeystrokes)
#include "tst_keystrokes.moc"
