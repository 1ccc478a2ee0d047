// Random reply texts into the request client, every reply parser and the
// opening, login and home handlers. The first byte picks the path, the rest is
// the reply body. Every input starts from an empty stage and ends with it
// emptied again.
#include "AppFixture.h"
#include "CannedHttp.h"

#include "Main.h"
#include "login/LoginWin.h"
#include "main/MainBackground.h"
#include "main/MainForm.h"
#include "static/GetNetData.h"
#include "static/GlobalConstant.h"
#include "static/net/AcceptedReply.h"
#include "static/net/BookingReplies.h"
#include "static/net/ColumnReplies.h"
#include "static/net/ConsultReplies.h"
#include "static/net/DialogReplies.h"
#include "static/net/HomeReplies.h"
#include "store/LocalStore.h"
#include "win/topmostWin/TopmostMc.h"

#include <QDir>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkProxy>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdint>
#include <memory>

namespace {

enum class Path { Client, Opening, Login, Profile, Home, Parsers, Count };

const QString User = QStringLiteral("fuzz");

QString pathOf(const QString& url)
{
    return QUrl(url).path();
}

QByteArray goodProfile()
{
    const QJsonObject info{{"result", 1},          {"name", "王医生"},    {"title", "主任医师"}, {"hospital", "一院"},
                           {"department", "内科"}, {"focuscount", 12},    {"photo", ""},         {"readcount_blog", 3},
                           {"readcount_voice", 4}, {"readcount_video", 5}};
    return QJsonDocument(info).toJson(QJsonDocument::Compact);
}

template <class... Reply> void parseInto(const QJsonObject& reply)
{
    (static_cast<void>(Reply::parse(reply)), ...);
}

// Every reply struct's parser, the rows' too, on one reply.
void parseAll(const QJsonObject& reply)
{
    using namespace ColumnReplies;
    using namespace ConsultReplies;
    parseInto<OpeningReply, LoginReply, DoctorInfoReply, NotificationReply, RankingReply>(reply);
    parseInto<BookingRow, UntreatedBookingsReply, SlotRow, ScheduleListReply, BookingDetailReply, SymptomPicture,
              BookingDescriptionReply, BookingBackupReply, ScheduleDetailReply>(reply);
    parseInto<DialogMessage, MessageHistoryReply, AcceptedReply>(reply);
    parseInto<Post, PostList, PostDetails, StoredPicture, StoredVoice>(reply);
    parseInto<Patient, PatientList, Tab, TabList, QuestionRow, QuestionPage, QuestionPicture, Answer, QuestionDetails>(
        reply);
}

class World {
public:
    World()
    {
        LocalStore::setDataDirectory(m_dir.path());
        // No statistics view: the visit a start-up reports waits, one at a
        // time, instead of piling up in a recording view.
    }

    void run(Path path, const QByteArray& body)
    {
        m_http.clearAnswers();
        m_http.setDefaultAnswer(body);
        switch (path) {
        case Path::Client:
            // What the client accepts goes on to the parsers, as an endpoint's reply does.
            GetNetData::send(GlobalConstant::nDoctorInfoURL, FormFields(), &m_asker, parseAll, [] {});
            answerAll();
            break;
        case Path::Parsers:
            // Any body, as the voice upload reads its own: one that is no object is the empty one.
            parseAll(QJsonDocument::fromJson(body).object());
            break;
        case Path::Opening: {
            Main main;
            m_fixture.clock().advance(Main::OPENING_DELAY_MS);
            answerAll();
            break;
        }
        case Path::Login:
            remember();
            new MainBackground();
            new MainForm();
            new LoginWin();
            new TopmostMc();
            answerAll();
            break;
        case Path::Home:
            m_http.setAnswer(pathOf(GlobalConstant::nDoctorInfoURL), goodProfile());
            Q_FALLTHROUGH();
        case Path::Profile:
            openHome();
            answerAll();
            break;
        case Path::Count:
            break;
        }
        clearStage();
    }

private:
    void remember()
    {
        std::unique_ptr<LocalStore> store = LocalStore::open(GlobalConstant::myShareObjectName);
        if (store->value(QStringLiteral("uname")) != User) {
            store->setValue(QStringLiteral("uname"), User);
            store->flush();
        }
        m_fixture.credentials().setStoredPassword(User, QStringLiteral("pw"));
    }

    void openHome()
    {
        auto* form = new MainForm();
        form->initMainForm();
        form->setX(0);
        new TopmostMc();
        form->getDoctorInfo();
    }

    // Answers what was sent, and what the answers made the screens send, a few rounds deep.
    void answerAll()
    {
        for (int round = 0; round < 4 && m_http.deliver() > 0; ++round)
            m_fixture.clock().advance(ManualScheduler::FRAME_MS);
    }

    void clearStage()
    {
        // Toasts, dialogs and screens go with the tree; a request sent on the
        // way out is answered, to a screen that is gone.
        m_fixture.stage()->removeChildren();
        m_http.deliver();
        // All posted events, not only deletions: a queue that only grows makes
        // every later input slower.
        QCoreApplication::sendPostedEvents();
        AppFixture::flushDeletes();
        GlobalConstant::resetState();
    }

    // The login remembers the account in a file: keep it in memory where there is room.
    QTemporaryDir m_dir{QDir(QStringLiteral("/dev/shm")).exists()
                            ? QStringLiteral("/dev/shm/tsr-fuzz-XXXXXX")
                            : QDir::tempPath() + QStringLiteral("/tsr-fuzz-XXXXXX")};
    AppFixture m_fixture;
    QObject m_asker; // the lifetime the client's callbacks are tied to
    CannedHttp m_http;
    const ServiceSlot<Http>::Installed m_httpInstalled = Http::slot.install(&m_http);
};

World* g_world = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    // Pictures named by a reply load through Qt's own manager: keep them on loopback.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 9));
    // Both live to the end of the process: Qt's own exit handlers would take
    // down the graphics state under a window that still exists.
    new QGuiApplication(*argc, *argv);
    g_world = new World();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const auto path = Path(data[0] % int(Path::Count));
    g_world->run(path, QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
    return 0;
}
