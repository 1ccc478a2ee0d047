// The last replies of a session: kept for the signed-in doctor in a private file, shown by
// every page as soon as it is built after a sign-in, and kept on screen with a banner while
// the data server is out of reach, until it answers again.
#include "AppFixture.h"
#include "AppSteps.h"
#include "FakeNetworkReachability.h"
#include "FaultTable.h"
#include "NodeProbes.h"
#include "ScriptedHttpServer.h"
#include "TabLists.h"
#include "TemporaryLocalStore.h"

#include "display/Label.h"
#include "display/Rect.h"
#include "loading/LoadingInfoMC.h"
#include "main/MainForm.h"
#include "net/PictureCache.h"
#include "static/GetNetData.h"
#include "static/GlobalConstant.h"
#include "static/net/KeptReplies.h"
#include "static/net/LiveEvents.h"
#include "static/net/OfflineState.h"
#include "static/widgets/ListContent.h"
#include "static/widgets/ListLoader.h"
#include "static/widgets/OfflineBanner.h"
#include "static/widgets/RetryPrompt.h"
#include "store/AccountData.h"
#include "store/ReplyCache.h"
#include "time/ManualScheduler.h"
#include "win/ContentWin.h"
#include "win/content/Pages.h"
#include "win/content/RemindAffairs.h"
#include "win/content/RemindTop.h"
#include "win/content/RemindWin.h"
#include "win/secondWin/DialogServiceWin.h"
#include "win/secondWin/dialog/DialogItem.h"
#include "win/secondWin/dialog/KeptDialog.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using namespace TabLists;
using Fault = FaultTable::Fault;

const QString Doctor = QStringLiteral("7");
const QString NotificationScript = QStringLiteral("/quorina/doctor_notification.php");
const QString ProfileScript = QStringLiteral("/quorina/doctor_info.php");
const QString DialogScript = QStringLiteral("/quorina/message_history.php");
const QString DialogPatient = QStringLiteral("5");

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray reminders(int newMessages)
{
    return json({{"result", 1},
                 {"newmessage", QString::number(newMessages)},
                 {"newbooking", "0"},
                 {"queuedbooking", "0"},
                 {"newwarning", "0"}});
}

QByteArray profile(const QString& name)
{
    return json({{"result", 1}, {"name", name}, {"title", "主任医师"}, {"hospital", "第一医院"}});
}

OfflineBanner* banner()
{
    const MainForm* form = GlobalConstant::myMainForm;
    const QList<OfflineBanner*> banners = form ? form->findChildren<OfflineBanner*>() : QList<OfflineBanner*>();
    return banners.isEmpty() ? nullptr : banners.first();
}

bool bannerShows()
{
    const OfflineBanner* shown = banner();
    return shown && shown->isVisible() && shown->txtNotice->text() == OfflineBanner::TEXT;
}

RemindWin* home()
{
    return qobject_cast<RemindWin*>(GlobalConstant::myRemindWin.data());
}

QString homeName()
{
    RemindWin* page = home();
    return page && page->remindTop() ? page->remindTop()->txtName->text() : QString();
}

QString homeMessages()
{
    RemindWin* page = home();
    return page && page->remindAffairs() ? page->remindAffairs()->messageTxt->text() : QString();
}

} // namespace

class TestOfflineSession : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_store = std::make_unique<TemporaryLocalStore>();
        m_reachabilityInstalled = NetworkReachability::slot.install(&m_reachability);
        m_server = std::make_unique<ScriptedHttpServer>();
        startApp();
        answerEverything({1, 2}, 3, QStringLiteral("王医生"));
    }

    void cleanup()
    {
        endApp();
        AccountData::leave();
        OfflineState::hub().reset();
        m_server.reset();
        m_reachabilityInstalled.uninstall();
        m_store.reset();
    }

    // The file: private to its owner, read back after it was closed, gone when the doctor
    // signs out or another one signs in.
    void cacheBelongsToTheDoctor()
    {
        const QString key = QStringLiteral("k");
        QVERIFY(ReplyCache::find(key).isEmpty());
        ReplyCache::keep(key, "before sign-in");
        signIn();
        QVERIFY(ReplyCache::find(key).isEmpty());
        ReplyCache::keep(key, "one");
        ReplyCache::keep(key, "two");
        QCOMPARE(ReplyCache::find(key), QByteArray("two"));
        ReplyCache::close();
        const QString file = AccountData::filePath(ReplyCache::FILE_NAME);
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                          QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(QFileInfo(file).permissions() & others, QFile::Permissions());
        QVERIFY(QFileInfo(file).permissions().testFlags(QFile::ReadOwner | QFile::WriteOwner));
        QElapsedTimer read;
        read.start();
        QCOMPARE(ReplyCache::find(key), QByteArray("two"));
        qInfo("opening the file and reading one reply: %lld µs", read.nsecsElapsed() / 1000);

        AccountData::enter(QStringLiteral("8"));
        QVERIFY(!QFile::exists(file));
        QVERIFY(ReplyCache::find(key).isEmpty());
        ReplyCache::keep(key, "eight");
        ReplyCache::flush();
        QVERIFY(QFile::exists(file));
        AccountData::leave();
        QVERIFY(!QFile::exists(file));
        QVERIFY(ReplyCache::find(key).isEmpty());
    }

    void keptRowsShowAtOnce_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("sameReply");
        for (const char* list : {"untreated bookings", "schedule", "patients", "question tabs", "blogs"}) {
            QTest::addRow("%s, the same reply", list) << QString(list) << true;
            QTest::addRow("%s, a new reply", list) << QString(list) << false;
        }
    }
    // After a sign-in in a new run, a list shows the rows of the last session the moment it
    // is built, under the overlay of its request; the reply replaces them, and one with the
    // same rows leaves the list where the doctor scrolled it.
    void keptRowsShowAtOnce()
    {
        QFETCH(QString, list);
        QFETCH(bool, sameReply);
        answerEverything(ids(1, 30), 3, QStringLiteral("王医生"));
        signIn();
        showList(m_f->clock(), list);
        QVERIFY(AppFixture::settled());
        restartSignedIn(/*holdReplies=*/true);
        const QList<int> after = sameReply ? ids(1, 30) : ids(31, 33);
        m_server->json(lists()[list].script, lists()[list].reply(after), -1);

        QElapsedTimer shownIn;
        shownIn.start();
        showList(m_f->clock(), list);
        qInfo("%s: built with its kept rows in %lld ms", qPrintable(list), shownIn.elapsed());
        ListView view = viewOf(list);
        QCOMPARE(view.rows, names(ids(1, 30)));
        QVERIFY(view.loader->isLoading());
        QVERIFY(!onStage<LoadingInfoMC>().isEmpty());
        view.content->setY(view.content->y() - 300);
        const double scrolled = view.content->y();

        answerEverything(after, 3, QStringLiteral("王医生"));
        m_server->releaseHeld();
        QVERIFY(AppFixture::settled());
        view = viewOf(list);
        QCOMPARE(view.rows, names(after));
        QCOMPARE(onStage<LoadingInfoMC>().size(), 0);
        if (sameReply)
            QCOMPARE(view.content->y(), scrolled);
    }

    // The home page is built before the sign-in answers: the counts and the profile of the
    // last session come with the sign-in, before any reply.
    void homeShowsKeptRepliesAtSignIn()
    {
        signIn();
        QVERIFY(AppFixture::waitFor([] { return homeName() == QStringLiteral("王医生"); }));
        QVERIFY(AppFixture::settled());
        QVERIFY(homeMessages().contains(QLatin1Char('3')));
        restartSignedIn(/*holdReplies=*/true);

        QCOMPARE(homeName(), QStringLiteral("王医生"));
        QVERIFY(homeMessages().contains(QLatin1Char('3')));
    }

    void serverStops_data()
    {
        QTest::addColumn<bool>("newRun");
        QTest::newRow("mid-session") << false;
        QTest::newRow("before a new run's sign-in") << true;
    }
    // With the server stopped every tab shows its last rows and the banner within one
    // request time-out; once it is back every list fills again and the banner goes, within
    // 5 s on the clock.
    void serverStops()
    {
        QFETCH(bool, newRun);
        signIn();
        for (const QString& list : lists().keys())
            showList(m_f->clock(), list);
        QVERIFY(AppFixture::settled());
        m_server->stopListening();
        if (newRun)
            restartSignedIn(/*holdReplies=*/false);
        else
            emit LiveEvents::hub().resync(); // every page that follows the channel asks again

        m_f->clock().advance(GetNetData::TIMEOUT_MS);
        QVERIFY(bannerShows());
        for (const QString& list : lists().keys()) {
            showList(m_f->clock(), list);
            const ListView view = viewOf(list);
            QCOMPARE(view.rows, names({1, 2}));
            QVERIFY(!view.loader->retryPrompt());
            QVERIFY(bannerShows());
        }
        // The lists ask again while the server is away: nothing answers, the rows stay.
        m_f->clock().advance(OfflineState::MAX_RETRY_MS);
        QVERIFY(AppFixture::waitFor([] { return GetNetData::liveCount() > 0; }));
        QTest::qWait(50);
        QVERIFY(bannerShows());

        answerEverything({5, 1, 2}, 4, QStringLiteral("王医生"));
        QVERIFY(m_server->listenAgain());
        const qint64 back = m_f->clock().now();
        passUntil([] {
            for (const QString& list : lists().keys())
                if (viewOf(list).rows != names({5, 1, 2}))
                    return false;
            return homeMessages().contains(QLatin1Char('4')) && !bannerShows();
        });
        QCOMPARE_LE(m_f->clock().now() - back, 5000);
        // What failed while the server was away does not take the session offline again.
        pass(GetNetData::TIMEOUT_MS);
        QVERIFY(!bannerShows());
    }

    void onlyMissingRepliesShowTheBanner_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<bool>("atTimeOut");
        QTest::addColumn<bool>("stays");
        QTest::addRow("server stopped") << Fault::ConnectionRefused << true << true;
        // The server still answers the probe: the banner goes again.
        for (Fault fault : {Fault::NoReply, Fault::ResetConnection})
            QTest::addRow("%s", FaultTable::name(fault)) << fault << true << false;
        for (Fault fault : {Fault::RefusedWithMsg, Fault::RefusedWithoutMsg, Fault::Html, Fault::ServerError})
            QTest::addRow("%s", FaultTable::name(fault)) << fault << false << false;
    }
    // Only a request without any reply shows the banner; a refusal or an error page is an
    // answer, however long it lasts.
    void onlyMissingRepliesShowTheBanner()
    {
        QFETCH(Fault, fault);
        QFETCH(bool, atTimeOut);
        QFETCH(bool, stays);
        signIn();
        showList(m_f->clock(), "patients");
        QVERIFY(AppFixture::settled());
        const ListCase& list = lists()["patients"];
        if (fault == Fault::ConnectionRefused)
            m_server->stopListening();
        else
            m_server->script(list.script, FaultTable::answer(fault, list.reply({1, 2})));
        viewOf("patients").loader->load();
        pass(GetNetData::TIMEOUT_MS);
        QCOMPARE(bannerShows(), atTimeOut);
        QCOMPARE(viewOf("patients").rows, names({1, 2}));
        pass(OfflineState::MAX_RETRY_MS);
        QCOMPARE(bannerShows(), stays);
    }

    // While offline the lists ask again after 2 s, then after twice the wait each time up
    // to a minute; the system reporting the network back ends it at once.
    void backOffAndTheSystemsWord()
    {
        signIn();
        showList(m_f->clock(), "patients");
        QVERIFY(AppFixture::settled());
        QList<qint64> at;
        connect(&OfflineState::hub(), &OfflineState::retryDue, m_f->stage(),
                [this, &at] { at.append(m_f->clock().now()); });
        m_server->stopListening();
        viewOf("patients").loader->load();
        m_f->clock().advance(GetNetData::TIMEOUT_MS);
        QVERIFY(bannerShows());
        const qint64 start = m_f->clock().now();
        for (int step = 0; step < 1250; ++step) // 125 s
            m_f->clock().advance(100);
        QList<qint64> waits;
        qint64 last = start;
        for (qint64 when : std::as_const(at))
            waits.append(when - std::exchange(last, when));
        QCOMPARE(waits, (QList<qint64>{2000, 4000, 8000, 16000, 32000, 60000}));
        QVERIFY(bannerShows());

        m_reachability.reportReachable();
        QVERIFY(!bannerShows());
    }

    // A dialog opened again shows its last messages at once, the newest at the bottom; the
    // first page replaces them without doubling one, and at most the last 50 are kept.
    void dialogShowsItsKeptMessages()
    {
        signIn();
        int newest = 20;
        m_server->respond(DialogScript, [&newest](const ScriptedHttpServer::Request& request) {
            // The newest page before the dialog opened; nothing newer after it.
            QList<int> shown;
            if (request.body.contains("before=") && request.body.contains("page=1&"))
                for (int id = newest; id > newest - 20; --id)
                    shown.append(id);
            return ScriptedHttpServer::Answer{.body = dialogPage(shown)};
        });
        openDialog();
        QVERIFY(AppFixture::settled());
        QCOMPARE(dialogTexts(), texts(ids(1, 20)));
        closeDialog();

        newest = 22;
        openDialog();
        QCOMPARE(dialogTexts(), texts(ids(1, 20)));
        QVERIFY(AppFixture::waitFor([] { return dialogTexts() == texts(ids(3, 22)); }));
        closeDialog();

        KeptDialog kept(DialogPatient);
        QCOMPARE(kept.messages().size(), 20);
        QList<DialogMessage> newer;
        for (int id = 60; id > 22; --id)
            newer.append(DialogMessage::parse(dialogMessage(id)));
        kept.addNewer(newer);
        QCOMPARE(KeptDialog(DialogPatient).messages().size(), KeptDialog::KEPT_MESSAGES);
        QCOMPARE(KeptDialog(DialogPatient).messages().first().content, QStringLiteral("消息11"));
        QCOMPARE(KeptDialog(DialogPatient).messages().last().content, QStringLiteral("消息60"));
    }

    // A picture seen once still loads while offline: it comes from the disk cache, which
    // stays within its bound.
    void picturesComeFromTheDiskCache()
    {
        QTemporaryDir dir;
        PictureCache factory(dir.path());
        std::unique_ptr<QNetworkAccessManager> manager(factory.create(nullptr));
        auto* disk = qobject_cast<QNetworkDiskCache*>(manager->cache());
        QVERIFY(disk);
        QCOMPARE(disk->maximumCacheSize(), PictureCache::MAX_BYTES);
        const QByteArray picture(2048, 'p');
        m_server->script(QStringLiteral("/upload/a.jpg"), {.body = picture, .contentType = "image/jpeg"});
        const QUrl address(m_server->url(QStringLiteral("/upload/a.jpg")));
        const auto load = [&manager, &address] {
            std::unique_ptr<QNetworkReply> reply(manager->get(QNetworkRequest(address)));
            if (!AppFixture::waitFor([&reply] { return reply->isFinished(); }))
                return QByteArray("unfinished");
            return reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
        };
        QCOMPARE(load(), picture);
        m_server->stopListening();
        QCOMPARE(load(), QByteArray());
        PictureCache::setOffline(true);
        QCOMPARE(load(), picture);
        PictureCache::setOffline(false);
        QVERIFY(QDir(PictureCache::directoryIn(dir.path())).exists());
    }

private:
    static constexpr qint64 STEP_MS = 50;

    // Moves the clock on by `ms` a step at a time, with the replies that come meanwhile.
    void pass(qint64 ms)
    {
        for (qint64 passed = 0; passed < ms; passed += STEP_MS) {
            m_f->clock().advance(STEP_MS);
            QTest::qWait(2);
        }
    }

    // Moves the clock on as pass() does until `done` holds (a minute at most).
    void passUntil(const std::function<bool()>& done)
    {
        for (qint64 passed = 0; !done() && passed < 60000; passed += STEP_MS) {
            m_f->clock().advance(STEP_MS);
            QTest::qWait(2);
        }
        QVERIFY(done());
    }

    void openDialog()
    {
        new DialogServiceWin(DialogPatient);
        m_f->clock().advance(ManualScheduler::FRAME_MS);
    }

    void closeDialog()
    {
        if (auto* dialog = qobject_cast<DialogServiceWin*>(GlobalConstant::myDialogWin.data()))
            dialog->removeFromParent();
        AppFixture::flushDeletes();
    }

    static QStringList dialogTexts()
    {
        QStringList shown;
        if (const auto* dialog = qobject_cast<const DialogServiceWin*>(GlobalConstant::myDialogWin.data()))
            for (const DialogItem* row : dialog->rows())
                shown.append(row->myContent());
        return shown;
    }

    static QStringList texts(const QList<int>& ids)
    {
        QStringList all;
        for (int id : ids)
            all.append(QStringLiteral("消息%1").arg(id));
        return all;
    }

    static QJsonObject dialogMessage(int id)
    {
        return {{"id", QString::number(id)},
                {"from", id % 2},
                {"name", "李女士"},
                {"photo", ""},
                {"type", 0},
                {"content", QStringLiteral("消息%1").arg(id)},
                {"datetime", "2015-06-01 09:00:00"}};
    }

    static QByteArray dialogPage(const QList<int>& newestFirst)
    {
        QJsonArray list;
        for (int id : newestFirst)
            list.append(dialogMessage(id));
        return json({{"result", 1}, {"resultlist", list}});
    }

    void startApp()
    {
        m_f = std::make_unique<AppFixture>();
        signInAt(m_server->baseUrl(), Doctor);
        Pages::registerAll();
        buildMainFrame();
    }

    void endApp()
    {
        m_server->releaseHeld();
        endWaitingRequests(*m_f);
        clearPageFactories();
        m_f.reset();
    }

    // What the login does once the server said yes.
    void signIn()
    {
        AccountData::enter(Doctor);
        OfflineState::hub().reset();
        KeptReplies::announceSignIn();
        GlobalConstant::myMainForm->getDoctorInfo();
    }

    // The app ends and starts again (the doctor's file stays), builds its frame before the
    // sign-in answers, and signs the same doctor in.
    void restartSignedIn(bool holdReplies)
    {
        ReplyCache::close();
        const QString file = AccountData::filePath(ReplyCache::FILE_NAME);
        QFile kept(file);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        const QByteArray bytes = kept.readAll();
        kept.close();
        endApp();
        AccountData::leave();
        if (holdReplies)
            holdEverything();
        startApp();
        AccountData::enter(Doctor);
        QFile back(file);
        QVERIFY(back.open(QIODevice::WriteOnly));
        back.write(bytes);
        back.close();
        OfflineState::hub().reset();
        KeptReplies::announceSignIn();
        GlobalConstant::myMainForm->getDoctorInfo();
    }

    void answerEverything(const QList<int>& rows, int newMessages, const QString& name, int delayMs = 0)
    {
        for (const ListCase& list : lists())
            m_server->json(list.script, list.reply(rows), delayMs);
        m_server->json(NotificationScript, reminders(newMessages), delayMs);
        m_server->json(ProfileScript, profile(name), delayMs);
    }

    void holdEverything() { answerEverything({9}, 9, QStringLiteral("不该显示"), -1); }

    std::unique_ptr<TemporaryLocalStore> m_store;
    FakeNetworkReachability m_reachability;
    ServiceSlot<NetworkReachability>::Installed m_reachabilityInstalled;
    std::unique_ptr<ScriptedHttpServer> m_server;
    std::unique_ptr<AppFixture> m_f;
};

QTEST_MAIN(TestOfflineSession)
#include "tst_offline_session.moc"
