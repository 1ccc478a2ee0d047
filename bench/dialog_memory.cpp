// The dialog's memory: what each loaded message costs, and what repeated visits keep.
//
//   ./build/bench/bench_dialog_memory [--cycles N, default 4]
//
// Each side runs in a child process of its own (the bench runs itself with --side), so
// neither finds the other's pictures, glyphs or components made: the tests' fixture
// (offscreen, software renderer), the demo doctor signed in at a fresh reference server
// whose first patient has 500 messages (the seeded 48 and older ones this bench stores:
// texts, and a picture every eighth), the main frame around.
//   ours: the patient's dialog, opened as the app opens it, paged back by its own pulls;
//   peer: a ListView in the same window and engine, its delegate the row's photo, bubble,
//         text, picture and caption, fed the same pages through the same endpoint.
// A cycle opens the side (the first page), pages back 250 messages, closes it; every step
// waits until no picture is loading and draws a frame the way the app's frames go (the
// before-frame step, then the render). Memory is the heap in use (mallinfo2: allocated
// blocks and mapped chunks), resident size beside it.
#include "AppFixture.h"
#include "DemoSession.h"
#include "FakeSoftKeyboard.h"
#include "FakeVoiceDevices.h"
#include "TimedStreamPlayer.h"
#include "TimedWavPlayer.h"
#include "WavFileMicrophone.h"
#include "core/Clock.h"
#include "core/DataDirectory.h"
#include "core/Database.h"
#include "core/DatabaseTarget.h"
#include "demo/DemoPictures.h"
#include "display/QuickPrimitives.h"
#include "main/MainForm.h"
#include "media/MediaStore.h"
#include "static/GlobalConstant.h"
#include "static/net/DialogEndpoints.h"
#include "win/secondWin/DialogServiceWin.h"
#include "win/secondWin/SecondLayerWin.h"
#include "win/topmostWin/TopmostMc.h"

#include <QAbstractListModel>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQmlComponent>
#include <QQuickItem>

#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString Patient = u"1"_s;
constexpr int Messages = 500;
constexpr int SeededMessages = 48;
constexpr int PageBack = 250;
constexpr int DefaultCycles = 4;
constexpr double PerMessageGoal = 2.0;   // ours at most this many times the ListView's
constexpr double CycleDriftGoalMb = 2.0; // each cycle's end within this of the first's
constexpr int WaitMs = 20000;

struct Memory {
    double heapMb = 0;
    double rssMb = 0;
};

Memory memoryNow()
{
    const struct mallinfo2 info = ::mallinfo2();
    Memory m;
    m.heapMb = double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
    QFile status(u"/proc/self/statm"_s);
    if (status.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> pages = status.readAll().split(' ');
        if (pages.size() > 1)
            m.rssMb = pages[1].toDouble() * 4096.0 / (1024.0 * 1024.0);
    }
    return m;
}

// The older messages, three hours apart before the seeded ones: texts of a few lengths, a
// picture every eighth, from both sides.
bool storeOlderMessages(const QString& dataDir, QString* error)
{
    const DataDirectory directory(dataDir);
    const std::unique_ptr<Database> db = Database::open(DatabaseTarget::sqlite(directory.databaseFile()), error);
    if (!db)
        return false;
    const Clock clock;
    const MediaStore media(*db, clock, directory.mediaDirectory());
    const qint64 doctor = GlobalConstant::myDoctorID.toLongLong();
    const QString oldest =
        db->scalar(u"SELECT MIN(sent_at) FROM messages WHERE patient_id = ?"_s, {Patient.toLongLong()}).toString();
    const std::optional<QDateTime> start = Clock::parse(oldest);
    if (!start) {
        *error = u"the seeded dialog has no messages"_s;
        return false;
    }
    const QStringList lines{u"今天血压 128/84，比昨天低一些。"_s,
                            u"好的，继续按时服药，每天早晚各量一次血压并记下来。"_s,
                            u"昨晚睡得不太好，夜里醒了两次，早上起来有点头晕，需要调整药量吗？还是再观察几天？"_s};
    for (int i = 0; i < Messages - SeededMessages; ++i) {
        const bool fromDoctor = i % 2 == 1;
        const QString at = Clock::format(start->addSecs(-qint64(i + 1) * 3 * 3600));
        QVariant mediaId(QMetaType(QMetaType::LongLong));
        int type = 1;
        QString body = lines[i % lines.size()];
        if (i % 8 == 3) {
            type = 2;
            body.clear();
            mediaId = media
                          .store(MediaStore::Kind::Jpeg, DemoPictures::illustration(u"血压记录"_s, 100 + i),
                                 fromDoctor ? doctor : 0)
                          .id;
        }
        db->run(u"INSERT INTO messages(doctor_id, patient_id, from_doctor, type, body, media_id, sent_at, is_read) "
                u"VALUES (?, ?, ?, ?, ?, ?, ?, 1)"_s,
                {doctor, Patient.toLongLong(), fromDoctor ? 1 : 0, type, body, mediaId, at});
    }
    return true;
}

// Runs the event loop until `done` holds or `ms` pass.
bool waitFor(const std::function<bool()>& done, int ms = WaitMs)
{
    return AppFixture::waitFor(done, ms);
}

bool anyLoading(const QQuickItem* item)
{
    static constexpr int Loading = 2; // QQuickImageBase::Loading
    if (item->metaObject()->indexOfProperty("status") >= 0 && item->property("status").toInt() == Loading)
        return true;
    const QList<QQuickItem*> children = item->childItems();
    return std::any_of(children.cbegin(), children.cend(), [](const QQuickItem* c) { return anyLoading(c); });
}

// One frame as the app's go: the before-frame step (rows culled and built), then the render,
// and the end of that event-loop turn.
void drawFrame(AppFixture& app)
{
    waitFor([&] { return !anyLoading(app.window().contentItem()); });
    emit app.window().afterAnimating();
    (void)app.window().grabWindow();
    // What went in that turn is deleted when the event loop comes round, as in the app.
    AppFixture::flushDeletes();
}

// The figures of one side, one line per cycle.
struct Cycle {
    Memory opened, paged, closed;
    int loaded = 0;
};

// What a side does in a cycle.
class Side {
public:
    virtual ~Side() = default;
    // Shows the first page; false when it did not come.
    virtual bool open() = 0;
    // Loads the next older page; false when none came.
    virtual bool pageBack() = 0;
    virtual int shown() const = 0;
    virtual void close() = 0;
};

class DialogSide : public Side {
public:
    explicit DialogSide(AppFixture& app) : m_app(app) {}

    bool open() override
    {
        m_dialog = new DialogServiceWin(Patient);
        GlobalConstant::mySecondWin->openWin(m_dialog);
        m_app.clock().advance(SecondLayerWin::OPEN_MS + 50);
        return waitFor([this] { return shown() > 0; });
    }
    bool pageBack() override
    {
        const int before = shown();
        m_dialog->getDialogHistory();
        return waitFor([&] { return shown() > before; });
    }
    int shown() const override { return m_dialog ? int(m_dialog->rows().size()) : 0; }
    void close() override
    {
        m_dialog->Dispose();
        m_app.clock().advance(DialogServiceWin::CLOSE_MS + 500);
        AppFixture::settled();
        AppFixture::flushDeletes();
    }

private:
    AppFixture& m_app;
    QPointer<DialogServiceWin> m_dialog;
};

// The messages a ListView shows, oldest first.
class MessageModel : public QAbstractListModel {
public:
    enum Role { Name = Qt::UserRole + 1, Photo, Content, DateTime, Kind, FromDoctor };

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // In the order of the roles.
        const DialogMessage& m = m_rows.at(index.row());
        const QVariantList values{m.name, m.photo, m.content, m.datetime, m.type, m.fromDoctor};
        const qsizetype i = role - Name;
        return i >= 0 && i < values.size() ? values.at(i) : QVariant();
    }
    QHash<int, QByteArray> roleNames() const override
    {
        return {{Name, "name"},         {Photo, "photo"}, {Content, "content"},
                {DateTime, "datetime"}, {Kind, "kind"},   {FromDoctor, "fromDoctor"}};
    }
    // A page, newest first, goes on top.
    void prependPage(const QList<DialogMessage>& newestFirst)
    {
        if (newestFirst.isEmpty())
            return;
        beginInsertRows({}, 0, int(newestFirst.size()) - 1);
        for (const DialogMessage& m : newestFirst)
            m_rows.prepend(m);
        endInsertRows();
    }

private:
    QList<DialogMessage> m_rows;
};

// The row of the dialog as a delegate: photo, bubble with its text or picture, caption.
const char* const ListViewSource = R"(
import QtQuick
ListView {
    width: 720; height: 900; clip: true
    delegate: Item {
        required property string name
        required property string photo
        required property string content
        required property string datetime
        required property int kind
        required property bool fromDoctor
        width: 720
        height: Math.max(caption.y + caption.height + 12, 96) + 20
        Image { x: fromDoctor ? 40 : 594; y: 10; width: 86; height: 86; asynchronous: true
                fillMode: Image.PreserveAspectCrop; clip: true; source: photo }
        Rectangle { x: fromDoctor ? 140 : 20; y: 10; width: 570; height: caption.y + caption.height + 2
                    radius: 10; color: fromDoctor ? "#9fe7a3" : "white" }
        Text { id: body; x: fromDoctor ? 150 : 30; y: 24; width: 530; wrapMode: Text.Wrap
               textFormat: Text.PlainText; font.pixelSize: 28; visible: kind === 1; text: kind === 1 ? content : "" }
        Image { x: fromDoctor ? 150 : 30; y: 32; width: 160; height: 120; asynchronous: true; %1
                visible: kind === 2; source: kind === 2 ? content : "" }
        Text { id: caption; x: fromDoctor ? 150 : 30; y: kind === 2 ? 160 : kind === 1 ? body.y + body.height + 12 : 86
               width: 530; elide: Text.ElideRight; font.pixelSize: 22; color: "#7a848c"
               text: name + "，回复于：" + datetime }
    }
}
)";

class ListViewSide : public Side {
public:
    // `bounded`: the pictures are decoded at the size they are shown, as ours are.
    ListViewSide(AppFixture& app, bool bounded) : m_app(app), m_before(QDateTime::currentDateTime()), m_bounded(bounded)
    {
    }

    bool open() override
    {
        m_model = std::make_unique<MessageModel>();
        m_component = std::make_unique<QQmlComponent>(QuickPrimitives::engine());
        const QString bound = m_bounded ? u"sourceSize: Qt.size(160, 120)"_s : QString();
        m_component->setData(QString::fromUtf8(ListViewSource).arg(bound).toUtf8(), QUrl());
        m_view = qobject_cast<QQuickItem*>(m_component->create());
        if (!m_view) {
            std::printf("the ListView did not build: %s\n", qPrintable(m_component->errorString()));
            return false;
        }
        m_view->setParentItem(m_app.window().contentItem());
        m_view->setY(100);
        m_view->setProperty("model", QVariant::fromValue<QObject*>(m_model.get()));
        m_page = 1;
        if (!fetch())
            return false;
        QMetaObject::invokeMethod(m_view, "positionViewAtEnd");
        return true;
    }
    bool pageBack() override
    {
        const int before = shown();
        if (!fetch())
            return false;
        // The old top stays in view, as in the dialog.
        QMetaObject::invokeMethod(m_view, "positionViewAtIndex", Q_ARG(int, shown() - before), Q_ARG(int, 1));
        return true;
    }
    int shown() const override { return m_model ? m_model->rowCount() : 0; }
    void close() override
    {
        delete std::exchange(m_view, nullptr);
        m_component.reset();
        m_model.reset();
        AppFixture::settled();
        AppFixture::flushDeletes();
    }

private:
    bool fetch()
    {
        bool done = false;
        bool added = false;
        QObject context;
        DialogEndpoints::messageHistoryOlder(
            Patient, m_before, m_page, Lifetime(&context),
            [&](const MessageHistoryReply& reply) {
                done = true;
                if (reply.messages && !reply.messages->isEmpty()) {
                    m_model->prependPage(*reply.messages);
                    added = true;
                }
            },
            [&] { done = true; });
        waitFor([&] { return done; });
        ++m_page;
        return added;
    }

    AppFixture& m_app;
    QDateTime m_before;
    bool m_bounded;
    int m_page = 1;
    std::unique_ptr<MessageModel> m_model;
    std::unique_ptr<QQmlComponent> m_component;
    QQuickItem* m_view = nullptr;
};

QJsonObject toJson(const Memory& m)
{
    return {{"heap", m.heapMb}, {"rss", m.rssMb}};
}

Memory memoryFrom(const QJsonObject& o)
{
    return {o.value("heap").toDouble(), o.value("rss").toDouble()};
}

// Runs the cycles of one side; false with a line printed when a step failed.
bool runCycles(AppFixture& app, Side& side, int cycles, QList<Cycle>* out)
{
    for (int c = 0; c < cycles; ++c) {
        Cycle cycle;
        if (!side.open()) {
            std::printf("cycle %d: the first page did not show\n", c + 1);
            return false;
        }
        drawFrame(app);
        const int first = side.shown();
        cycle.opened = memoryNow();
        while (side.shown() - first < PageBack)
            if (!side.pageBack()) {
                std::printf("cycle %d: paging back stopped at %d messages\n", c + 1, side.shown());
                return false;
            } else {
                drawFrame(app);
            }
        cycle.loaded = side.shown() - first;
        cycle.paged = memoryNow();
        side.close();
        drawFrame(app);
        cycle.closed = memoryNow();
        out->append(cycle);
    }
    return true;
}

// The child: one side's cycles as one JSON line on stdout.
int runSide(const QString& which, int cycles)
{
    FakeVoiceDevices devices;
    const auto devicesInstalled = VoiceDevices::slot.install(&devices);
    FakeSoftKeyboard keyboard;
    const auto keyboardInstalled = SoftKeyboard::slot.install(&keyboard);
    AppFixture app(QSize(720, 1280), nullptr, QDateTime::currentDateTime());
    QString error;
    const std::unique_ptr<DataServerProcess> server = startDemoSession(&error);
    if (!server || !storeOlderMessages(server->dataDir(), &error)) {
        std::printf("the session did not start: %s\n", qPrintable(error));
        return 1;
    }
    auto* form = new MainForm();
    form->initMainForm();
    form->setX(0);
    new TopmostMc();
    drawFrame(app);
    std::unique_ptr<Side> side;
    if (which == u"dialog"_s)
        side = std::make_unique<DialogSide>(app);
    else
        side = std::make_unique<ListViewSide>(app, which == u"listview-bounded"_s);
    QList<Cycle> done;
    const bool ok = runCycles(app, *side, cycles, &done);
    QJsonArray list;
    for (const Cycle& c : std::as_const(done))
        list.append(QJsonObject{{"opened", toJson(c.opened)},
                                {"paged", toJson(c.paged)},
                                {"closed", toJson(c.closed)},
                                {"loaded", c.loaded}});
    std::printf("RESULT %s\n", QJsonDocument(QJsonObject{{"cycles", list}}).toJson(QJsonDocument::Compact).constData());
    std::fflush(stdout);
    side.reset();
    AppFixture::settled(3000);
    if (GlobalConstant::myMainForm)
        GlobalConstant::myMainForm->removeFromParent();
    AppFixture::flushDeletes();
    return ok ? 0 : 1;
}

// Runs one side in a child process; its cycles, empty when it failed.
QList<Cycle> sideInChild(const char* which, int count)
{
    QProcess child;
    // The server's request log goes to the child's error output; what a side says is on its output.
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(QCoreApplication::applicationFilePath(),
                {u"--side"_s, QString::fromLatin1(which), u"--cycles"_s, QString::number(count)});
    child.waitForFinished(-1);
    QList<Cycle> cycles;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        if (!line.startsWith("RESULT ")) {
            if (!line.isEmpty())
                std::printf("%s: %s\n", which, line.constData());
            continue;
        }
        for (const QJsonValue v : QJsonDocument::fromJson(line.mid(7)).object().value("cycles").toArray()) {
            const QJsonObject o = v.toObject();
            cycles.append({memoryFrom(o.value("opened").toObject()), memoryFrom(o.value("paged").toObject()),
                           memoryFrom(o.value("closed").toObject()), o.value("loaded").toInt()});
        }
    }
    return cycles;
}

double perMessageKb(const Cycle& c, double Memory::*what)
{
    return c.loaded > 0 ? (c.paged.*what - c.opened.*what) * 1024.0 / c.loaded : 0;
}

void printSide(const char* which, const QList<Cycle>& cycles)
{
    for (int i = 0; i < cycles.size(); ++i) {
        const Cycle& c = cycles[i];
        std::printf("%s cycle %d: heap opened %6.1f MB, paged back %d: %6.1f MB (%5.1f kB a message), closed %6.1f "
                    "MB; resident %6.1f / %6.1f / %6.1f MB\n",
                    which, i + 1, c.opened.heapMb, c.loaded, c.paged.heapMb, perMessageKb(c, &Memory::heapMb),
                    c.closed.heapMb, c.opened.rssMb, c.paged.rssMb, c.closed.rssMb);
    }
}

void printGoal(const char* what, double value, const char* unit, const char* goal, bool met)
{
    std::printf("%-52s %8.2f %-3s goal %-10s %s\n", what, value, unit, goal, met ? "met" : "NOT MET");
}

int compare(int cycles)
{
    const QList<Cycle> peer = sideInChild("listview", cycles);
    const QList<Cycle> boundedPeer = sideInChild("listview-bounded", cycles);
    const QList<Cycle> ours = sideInChild("dialog", cycles);
    if (peer.size() != cycles || boundedPeer.size() != cycles || ours.size() != cycles) {
        std::printf("error: a side did not finish its cycles (ListView %d and %d, dialog %d of %d)\n", int(peer.size()),
                    int(boundedPeer.size()), int(ours.size()), cycles);
        return 1;
    }
    printSide("ListView", peer);
    printSide("ListView, pictures at shown size", boundedPeer);
    printSide("dialog", ours);
    // The first cycle's figure: later ones find the pictures and glyphs already made.
    const double oursKb = perMessageKb(ours.first(), &Memory::heapMb);
    for (const auto& [name, cyclesOfPeer] :
         {std::pair{"ListView", &peer}, {"ListView, pictures at shown size", &boundedPeer}}) {
        const double peerKb = perMessageKb(cyclesOfPeer->first(), &Memory::heapMb);
        const double ratio = peerKb > 0 ? oursKb / peerKb : 0;
        std::printf("heap per loaded message: dialog %.1f kB, %s %.1f kB\n", oursKb, name, peerKb);
        const std::string line = std::string("memory per loaded message, dialog / ") + name;
        printGoal(line.c_str(), ratio, "x", "<= 2.0", peerKb > 0 && ratio <= PerMessageGoal);
    }
    double drift = 0;
    for (const Cycle& c : ours)
        drift = std::max(drift, std::abs(c.closed.heapMb - ours.first().closed.heapMb));
    printGoal("dialog: cycles' end against the first cycle's end", drift, "MB", "<= 2 MB", drift <= CycleDriftGoalMb);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QString side;
    int cycles = DefaultCycles;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--side") == 0)
            side = QString::fromLatin1(argv[++i]);
        else if (std::strcmp(argv[i], "--cycles") == 0)
            cycles = std::max(1, std::atoi(argv[++i]));
    }
    QGuiApplication app(argc, argv);
    if (!side.isEmpty())
        return runSide(side, cycles);
    return compare(cycles);
}
