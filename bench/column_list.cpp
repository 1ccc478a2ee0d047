// The column's blog list with 500 posts over 120 dates: BlogDataList, built
// as the tab builds it, against a Qt Quick ListView with date sections
// showing the same posts with the same look from the same reply text, in one
// run on the renderer of the environment (software on the offscreen platform
// by default). Printed: the time from the reply to the end of the first full
// frame, and frame times while dragging, each with its goal.
//
//   cmake --build build --target bench_column_list
//   ./build/bench/bench_column_list [flicks]
//
// Reply to first frame: ours from the moment the transport hands the reply
// text to the request client (which decodes it and calls the list) to the end
// of the first QQuickWindow::grabWindow(); the ListView's from decoding the
// same text into its model, through making the view, to the end of its first
// grab. The median of several runs, each on fresh windows, after one untimed run.
//
// Drag: each flick presses, drags the finger 300 pixels over 12 frames (16 ms
// each on the manual scheduler) and releases; then the list coasts for 125
// frames. Our list gets real pointer events and frame ticks; the ListView is
// given the content position ours had in each frame, so both draw the same
// frames. A frame is timed from its input to the end of grabWindow(); the two
// lists take turns frame by frame, so a busy machine slows both alike. The
// p99 of the frames from press to release is compared.
#include "support/ListBench.h"

#include "display/Stage.h"
#include "display/UiFont.h"
#include "net/Http.h"
#include "static/GlobalConstant.h"
#include "static/widgets/ListContent.h"
#include "win/content/BlogDataList.h"
#include "win/content/DateBar.h"
#include "win/content/PostListCell.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QStandardItemModel>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

using namespace listbench;

constexpr int POSTS = 500;
constexpr int DATES = 120;
constexpr double MASK_Y = 174; // header and top bar, less the 10 units under the bar
constexpr double MASK_H = 996; // what the tab gives on a 720 x 1280 screen

// The reply of doctor_article_list.php: newest first, four or five posts a day.
QByteArray makeReply()
{
    static const QStringList topics = {
        QStringLiteral("高血压患者的冬季保暖要点"), QStringLiteral("读懂你的血脂化验单"),
        QStringLiteral("家庭自测血压的正确姿势"),   QStringLiteral("心脏支架术后的生活管理"),
        QStringLiteral("服药时间有讲究"),           QStringLiteral("睡前三件事护心脏")};
    QJsonArray posts;
    for (int i = 0; i < POSTS; ++i) {
        const int day = i * DATES / POSTS;
        const QString date =
            QStringLiteral("2026-") + twoDigits(12 - day / 28) + QLatin1Char('-') + twoDigits(28 - day % 28);
        const QString link = QStringLiteral("https://clinic.example/html/article.php?id=%1").arg(1000 + i);
        posts.append(QJsonObject{{"id", 1000 + i},
                                 {"title", topics[i % topics.size()] + QStringLiteral("（%1）").arg(i + 1)},
                                 {"abstract", QStringLiteral("摘要")},
                                 {"thumb", QString()},
                                 {"sharelink", link},
                                 {"qrcode", link},
                                 {"good", i * 7 % 50},
                                 {"datetime", date + QStringLiteral(" 09:30:00")}});
    }
    return QJsonDocument(QJsonObject{{"result", 1}, {"msg", ""}, {"resultlist", posts}}).toJson(QJsonDocument::Compact);
}

// ---- our list ---------------------------------------------------------------

// A transfer whose reply the benchmark hands over when it starts the clock.
class HeldReply : public HttpReply {
public:
    using HttpReply::HttpReply;
    void abort() override {}
    void deliver(const QByteArray& body) { emit finished(body, 200); }
};

class HeldHttp : public Http {
public:
    HttpReply* post(const QUrl&, const FormFields&) override { return hold(); }
    HttpReply* put(const QUrl&, const QByteArray&) override { return hold(); }
    HttpReply* get(const QUrl&) override { return hold(); }
    QNetworkAccessManager* manager() override { return nullptr; }
    HeldReply* last() const { return m_last; }

private:
    HttpReply* hold()
    {
        m_last = new HeldReply(this);
        return m_last;
    }
    QPointer<HeldReply> m_last;
};

class OurList {
public:
    OurList()
    {
        m_screen.emplace();
        GlobalConstant::configure(QStringLiteral("http://127.0.0.1:9"), QStringLiteral("http://127.0.0.1:9"),
                                  QStringLiteral("http://127.0.0.1:9"));
        GlobalConstant::myDoctorID = QStringLiteral("7");
    }
    ~OurList() { m_screen.reset(); }

    // The list as the tab makes it: it sends its request at once.
    void build()
    {
        m_list = new BlogDataList(MASK_H, {}, m_screen->stage());
        m_list->setY(MASK_Y);
    }
    // The request's reply arrives.
    void reply(const QByteArray& body) { m_http.last()->deliver(body); }
    int rows() const { return int(m_list->rows().size()); }
    int bars() const { return int(m_list->dateBars().size()); }

    QQuickWindow& window() { return m_screen->window(); }
    double offset() const { return -m_list->content()->y(); }
    int rowsDrawn() const { return listbench::rowsDrawn(*m_list->content(), {MASK_Y, MASK_H}); }

    void send(QEvent::Type type, QPointF at) { m_screen->send(type, at); }
    void frame() { m_screen->frame(); }

private:
    HeldHttp m_http;
    const ServiceSlot<Http>::Installed m_httpInstalled = Http::slot.install(&m_http);
    std::optional<StageWindow> m_screen;
    BlogDataList* m_list = nullptr;
};

// ---- the ListView -----------------------------------------------------------

// The same look as the rows and date bars: sizes, colours and texts.
QByteArray listViewSource()
{
    const QString text =
        QStringLiteral("textFormat: Text.PlainText; font.family: \"%1\"; renderType: Text.QtRendering; ")
            .arg(UiFont::family());
    const QString pill =
        QStringLiteral("Rectangle { y: 36; width: 96; height: 52; radius: 26; color: \"transparent\"; "
                       "border.width: 2; border.color: \"#1f8f8a\"; antialiasing: true; "
                       "Text { %1 width: 96; horizontalAlignment: Text.AlignHCenter; "
                       "y: (52 - height) / 2; font.pixelSize: 24; color: \"#1f8f8a\"; text: \"%2\" } }");
    const QString source =
        QStringLiteral(
            "import QtQuick\n"
            "Item { width: 720; height: %1\n"
            "  ListView { objectName: \"list\"; y: %2; width: 720; height: %3; clip: true; model: posts;\n"
            "    reuseItems: true\n"
            "    section.property: \"date\"\n"
            "    section.delegate: Rectangle { required property string section; width: 720; height: %4;\n"
            "      color: \"#f4f6f7\"\n"
            "      Rectangle { x: 30; y: (%4 - 26) / 2; width: 6; height: 26; color: \"#1f8f8a\" }\n"
            "      Text { %5 x: 48; y: (%4 - height) / 2; font.pixelSize: 24; font.bold: true; color: \"#8a949c\";\n"
            "        text: section.replace(/-/g, \".\") }\n"
            "    }\n"
            "    delegate: Rectangle { required property string title; required property int good;\n"
            "      width: 720; height: %6; color: \"white\"\n"
            "      Rectangle { x: 30; y: %6 - 1; width: 690; height: 1; color: \"#e3e7ea\" }\n"
            "      Text { %5 x: 30; y: 22; width: 436; elide: Text.ElideRight; font.pixelSize: 30;\n"
            "        font.bold: true; color: \"#333333\"; text: title }\n"
            "      Image { x: 30; y: 76; width: 28; height: 28; source: \"qrc:/icons/column-praise.svg\";\n"
            "        asynchronous: true; cache: true; sourceSize.width: 28; sourceSize.height: 28 }\n"
            "      Text { %5 x: 68; y: 76; font.pixelSize: 24; color: \"#8a949c\"; text: good }\n"
            "      Item { x: 482; %7 }\n"
            "      Item { x: 594; %8 }\n"
            "    }\n"
            "  }\n"
            "}\n")
            .arg(SCREEN.height())
            .arg(MASK_Y)
            .arg(MASK_H)
            .arg(DateBar::HEIGHT)
            .arg(text)
            .arg(PostListCell::HEIGHT)
            .arg(pill.arg(text, QStringLiteral("编辑")), pill.arg(text, QStringLiteral("分享")));
    return source.toUtf8();
}

std::unique_ptr<QStandardItemModel> postModel(const QByteArray& reply)
{
    enum Role { Title = Qt::UserRole + 1, Good, Date };
    auto model = std::make_unique<QStandardItemModel>();
    model->setItemRoleNames({{Title, "title"}, {Good, "good"}, {Date, "date"}});
    const QJsonArray posts = QJsonDocument::fromJson(reply).object().value(QStringLiteral("resultlist")).toArray();
    for (const QJsonValue& value : posts) {
        const QJsonObject post = value.toObject();
        auto* item = new QStandardItem();
        item->setData(post.value(QStringLiteral("title")).toString(), Title);
        item->setData(post.value(QStringLiteral("good")).toInt(), Good);
        item->setData(post.value(QStringLiteral("datetime")).toString().section(QLatin1Char(' '), 0, 0), Date);
        model->appendRow(item);
    }
    return model;
}

class QmlList {
public:
    QmlList() : m_view(listViewSource()) {}

    // The reply arrives: decoded into the model, the view made on it.
    void reply(const QByteArray& body)
    {
        m_model = postModel(body);
        m_view.setModel(QStringLiteral("posts"), m_model.get());
        m_view.create();
    }

    QQuickWindow& window() { return m_view.window(); }
    void setOffset(double offset) { m_view.setOffset(offset); }
    int rowsDrawn() const { return listbench::rowsDrawn(m_view.list(), {MASK_Y, MASK_H}); }

private:
    std::unique_ptr<QStandardItemModel> m_model;
    ListViewWindow m_view;
};

// ---- measuring --------------------------------------------------------------

struct FirstFrames {
    double oursMs, viewMs;
    int rows, bars;
    SameRows same;
};

FirstFrames firstFrames(const QByteArray& reply)
{
    QList<double> ours, view;
    FirstFrames result{};
    for (int run = 0; run <= FIRST_FRAME_RUNS; ++run) {
        int oursRows = 0;
        {
            OurList list;
            list.build();
            warmUp(list.window());
            const double ms = timedFrame(list.window(), [&] { list.reply(reply); }).frame;
            result.rows = list.rows();
            result.bars = list.bars();
            oursRows = list.rowsDrawn();
            if (run > 0)
                ours.append(ms);
        }
        {
            QmlList list;
            warmUp(list.window());
            const double ms = timedFrame(list.window(), [&] { list.reply(reply); }).frame;
            result.same.check(run, oursRows, list.rowsDrawn());
            if (run > 0)
                view.append(ms);
        }
    }
    result.oursMs = percentile(ours, 50);
    result.viewMs = percentile(view, 50);
    return result;
}

struct Drags {
    QList<double> ours, view;
    double lastOffset = 0;
    SameRows same;
};

Drags drag(const QByteArray& reply, const QList<FingerStep>& script)
{
    OurList ours;
    ours.build();
    ours.reply(reply);
    QmlList view;
    view.reply(reply);
    warmUp(ours.window());
    warmUp(view.window());
    Drags drags;
    // Before timing: both show the same rows at the start.
    view.setOffset(ours.offset());
    drawFrame(ours.window());
    drawFrame(view.window());
    drags.same.check(0, ours.rowsDrawn(), view.rowsDrawn());
    bool fingerDown = false;
    int frame = 0;
    for (const FingerStep& step : script) {
        ++frame;
        fingerDown = fingerDown || step.type == QEvent::MouseButtonPress;
        const double oursMs = timedFrame(ours.window(), [&] {
                                  if (step.type != QEvent::None)
                                      ours.send(step.type, step.at);
                                  ours.frame();
                              }).frame;
        const double offset = ours.offset();
        const double viewMs = timedFrame(view.window(), [&] { view.setOffset(offset); }).frame;
        drags.same.check(frame, ours.rowsDrawn(), view.rowsDrawn());
        if (fingerDown) {
            drags.ours.append(oursMs);
            drags.view.append(viewMs);
        }
        fingerDown = fingerDown && step.type != QEvent::MouseButtonRelease;
        drags.lastOffset = offset;
    }
    return drags;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") && qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QUICK_BACKEND", "software");
    if (qEnvironmentVariableIsEmpty("QSG_RENDER_LOOP"))
        qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication app(argc, argv);
    const int flicks = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 40;
    const QByteArray reply = makeReply();

    const FirstFrames first = firstFrames(reply);
    std::printf("%d posts over %d dates (%d rows, %d date bars laid out)\n", POSTS, DATES, first.rows, first.bars);
    if (first.same.held())
        std::printf("reply to first frame (median of %d): BlogDataList %.3f ms, ListView %.3f ms, ratio %.3f"
                    "  (goal: at most 2.0)\n",
                    FIRST_FRAME_RUNS, first.oursMs, first.viewMs, first.oursMs / first.viewMs);
    else
        first.same.printError("reply to first frame");

    const Drags drags = drag(reply, flickScript(flicks, 200));
    const double oursP99 = percentile(drags.ours, 99);
    const double viewP99 = percentile(drags.view, 99);
    if (drags.same.held())
        std::printf("drag, %d flicks (%lld drag frames, last offset %.0f): p99 BlogDataList %.3f ms, ListView %.3f ms,"
                    " ratio %.3f  (goal: at most 1.0)\n",
                    flicks, qlonglong(drags.ours.size()), drags.lastOffset, oursP99, viewP99, oursP99 / viewP99);
    else
        drags.same.printError("drag");
    std::printf("  p50 BlogDataList %.3f ms, ListView %.3f ms\n", percentile(drags.ours, 50),
                percentile(drags.view, 50));
    std::fflush(stdout);
    return first.rows == POSTS && first.same.held() && drags.same.held() ? 0 : 1;
}
