/*
 * Opens real screens with text at 1, 1.5 and 2 times its designed size and checks that rows grow
 * enough to hold it. Scripted replies fill the lists with long names and fees, and an opener
 * function brings up each screen and returns its nodes as a ListUnderTest. The row test then
 * scrolls to the end by wheel and walks the node tree for labels that are clipped or overlap. The
 * scale is one setting for the whole process, so tests set it before they build a screen and
 * cleanup() puts it back.
 */
#include "AppFixture.h"
#include "AppSteps.h"
#include "ScriptedHttpServer.h"

#include "display/Label.h"
#include "display/Rect.h"
#include "display/TextScale.h"
#include "display/TouchArea.h"
#include "static/GlobalConstant.h"
#include "static/widgets/ListContent.h"
#include "win/ContentWin.h"
#include "win/content/AllBookingDataList.h"
#include "win/content/BookingInfoCell.h"
#include "win/content/Pages.h"
#include "win/content/PersonalConsultingList.h"
#include "win/content/QuestionTabList.h"
#include "win/content/RemindAffairs.h"
#include "win/content/RemindTop.h"
#include "win/content/RemindWin.h"
#include "win/content/ReplyWin.h"
#include "win/content/UntreatedBookingDataList.h"
#include "win/content/VideoTopBar.h"
#include "win/content/VideoWin.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Wraps the entries in the envelope that all four scripted lists share, as compact JSON.
QByteArray listReply(const QJsonArray& entries)
{
    return QJsonDocument(QJsonObject{{"result", 1}, {"resultlist", entries}}).toJson(QJsonDocument::Compact);
}

// Enough rows over several dates that the list scrolls at any scale; names and
// fees of the longest kind a row shows.
QJsonArray bookings()
{
    QJsonArray entries;
    for (int i = 0; i < 12; ++i) {
        // Five rows to a day: indices 0 to 4 fall on the first, 5 to 9 on the second, and 10 and
        // 11 on the third.
        const QString day = QStringLiteral("2015-06-0%1 ").arg(1 + i / 5);
        entries.append(QJsonObject{{"oid", 100 + i},
                                   {"datetime", day + "09:00:00"},
                                   {"endtime", day + "09:30:00"},
                                   {"price", "12345.50"},
                                   {"username", QStringLiteral("欧阳明月清风")}});
    }
    return entries;
}

// Status runs through 0, 1 and 2, and bid is 0 in each row of status 0, so the list shows a
// mixture of rows and not one kind repeated.
QJsonArray scheduleSlots()
{
    QJsonArray entries;
    for (int i = 0; i < 12; ++i)
        entries.append(QJsonObject{{"bid", i % 3 == 0 ? 0 : 200 + i},
                                   {"sid", 300 + i},
                                   {"schedule", "09:00 - 09:30"},
                                   {"price", 50},
                                   {"name", QStringLiteral("欧阳明月清风")},
                                   {"status", i % 3},
                                   {"date", QStringLiteral("2015-06-0%1").arg(1 + i / 5)}});
    return entries;
}

// The isnew flag alternates, so both kinds of patient row are measured.
QJsonArray patients()
{
    QJsonArray entries;
    for (int i = 0; i < 12; ++i)
        entries.append(QJsonObject{{"uid", 400 + i},
                                   {"name", QStringLiteral("欧阳明月清风")},
                                   {"lasttime", "2015-06-01 09:00:00"},
                                   {"nexttime", "2015-06-09 09:00:00"},
                                   {"isnew", i % 2}});
    return entries;
}

QJsonArray questionTabs()
{
    QJsonArray entries;
    for (int i = 0; i < 14; ++i)
        entries.append(QJsonObject{{"id", 500 + i}, {"tabname", QStringLiteral("儿童呼吸道感染与过敏")}});
    return entries;
}

// The node's box in its parent's coordinates, from position and size alone. A scale set on the
// node itself is not counted.
QRectF rectInParent(const Node* node)
{
    return QRectF(node->x(), node->y(), node->width(), node->height());
}

// Leaves out hidden and empty labels, whose boxes may lie anywhere without a reader seeing it. For
// a node that is not a label the cast gives null and the answer is false.
bool showsText(const Node* node)
{
    const auto* label = qobject_cast<const Label*>(node);
    return label && label->isVisible() && !label->text().isEmpty();
}

// Where a label's glyphs are: its box without the leading above and below each
// line (designs let a caption's line box reach into a large figure's).
QRectF inkOf(const Label* label)
{
    const double em = label->item()->property("font").value<QFont>().pixelSize();
    // Half of what the line height has beyond the font size lies above the glyphs and half below:
    // 30 with a font of 20 gives 5 each. A line height under the font size counts as no leading.
    const double leading = std::max(0.0, (label->lineHeight() - em) / 2);
    return rectInParent(label).adjusted(0, leading, 0, -leading);
}

// What of `parent` is drawn around its labels: a card's own face and the union
// of its other children.
QRectF boxAround(const Node* parent)
{
    QRectF box;
    // A Rect draws a background of its own, which starts at its origin whatever its children do.
    if (const auto* face = qobject_cast<const Rect*>(parent))
        box = QRectF(0, 0, face->item()->width(), face->item()->height());
    // Labels are left out on purpose: if they counted towards the box they would lie inside it by
    // definition and clipping could not be found.
    for (const Node* child : parent->children())
        if (!qobject_cast<const Label*>(child) && child->isVisible())
            box |= rectInParent(child);
    return box;
}

// Every label under `root` that lies outside what its parent draws around it, or
// on a sibling label: the faults of text that grew and a row that did not.
QStringList clippedOrOverlapping(const Node* root)
{
    // Checks the labels directly under the root against its box and against each other, then does
    // the same for each visible child and joins the results.
    QStringList faults;
    QList<const Label*> labels;
    for (const Node* child : root->children())
        if (showsText(child))
            labels.append(qobject_cast<const Label*>(child));
    const QRectF box = boxAround(root);
    for (int i = 0; i < labels.size(); ++i) {
        const QRectF rect = rectInParent(labels[i]);
        // An empty box means that the parent draws nothing to compare with, so clipping is not
        // judged. The margin of half a unit absorbs rounding.
        if (!box.isEmpty() && !box.adjusted(-0.5, -0.5, 0.5, 0.5).contains(rect))
            faults.append(QStringLiteral("%1 clipped: %2,%3 %4x%5 outside %6x%7")
                              .arg(labels[i]->text())
                              .arg(rect.x())
                              .arg(rect.y())
                              .arg(rect.width())
                              .arg(rect.height())
                              .arg(box.width())
                              .arg(box.height()));
        // Starting at i + 1 compares each pair once. Overlap is judged by glyph area, while
        // clipping above uses the full line box.
        for (int j = i + 1; j < labels.size(); ++j) {
            const QRectF common = inkOf(labels[i]).intersected(inkOf(labels[j]));
            // Both sides have to exceed 2, so labels that merely touch along an edge are not
            // reported.
            if (common.width() > 2 && common.height() > 2)
                faults.append(labels[i]->text() + QStringLiteral(" overlaps ") + labels[j]->text());
        }
    }
    for (const Node* child : root->children())
        if (child->isVisible())
            faults += clippedOrOverlapping(child);
    return faults;
}

// What the row test needs of a screen: the content whose children are the rows, and the mask
// through which they are seen. The pointers are borrowed from the open screen.
struct ListUnderTest {
    Node* list = nullptr;
    Node* content = nullptr;
    Node* mask = nullptr;
};

using OpenScreen = std::function<ListUnderTest(AppFixture&)>;

// Builds the main frame first, as the page is opened through the global content window. The result
// is null if the global page is of another type.
VideoWin* openBookingTab()
{
    buildMainFrame();
    GlobalConstant::myContentWin->initContentWin(ContentWin::VIDEO_PAGE);
    return qobject_cast<VideoWin*>(GlobalConstant::myVideoWin.data());
}

// The lists need no common base class here: any type with content() and mask() will do.
template <class List> ListUnderTest underTest(List* list)
{
    return {list, list->content(), list->mask()};
}

template <class List> List* loaded(List* list)
{
    // Twelve is the number of entries that bookings() and scheduleSlots() return, so a change
    // there has to be made here too.
    AppFixture::waitFor([&] { return list->rows().size() == 12; });
    return list;
}

ListUnderTest untreatedBookings(AppFixture&)
{
    return underTest(loaded(openBookingTab()->untreatedList()));
}

ListUnderTest scheduledSlots(AppFixture& app)
{
    VideoWin* tab = openBookingTab();
    // Waits for the first list before switching, so its reply is not still under way when the
    // click changes lists.
    loaded(tab->untreatedList());
    app.click(tab->topBar()->allBookingBn);
    // The test drives the clock by hand, so the switch takes its time only when the clock is
    // advanced.
    app.clock().advance(VideoWin::SWITCH_MS);
    return underTest(loaded(tab->scheduleList()));
}

ReplyWin* openConsultTab()
{
    buildMainFrame();
    GlobalConstant::myContentWin->initContentWin(ContentWin::REPLY_PAGE);
    return qobject_cast<ReplyWin*>(GlobalConstant::myReplyWin.data());
}

// For lists whose arrival is judged by the nodes in their content: more than three children means
// that rows have been made.
template <class List> List* withRows(List* list)
{
    AppFixture::waitFor([&] { return list->content()->numChildren() > 3; });
    return list;
}

ListUnderTest patientList(AppFixture&)
{
    return underTest(withRows(openConsultTab()->perConsultingList()));
}

ListUnderTest questionTabList(AppFixture& app)
{
    ReplyWin* page = openConsultTab();
    withRows(page->perConsultingList());
    page->initReplyWin(ReplyWin::TAB_LIST);
    // Goes one frame past the switching time, so the step that ends the switch has run as well.
    app.clock().advance(ReplyWin::SWITCH_MS + ManualScheduler::FRAME_MS);
    return underTest(withRows(page->questionTabList()));
}

RemindWin* openHome()
{
    buildMainFrame();
    auto* home = qobject_cast<RemindWin*>(GlobalConstant::myRemindWin.data());
    home->setDoctorInfo();
    return home;
}

// The cards have no separate content node, so the same node serves as list and content.
ListUnderTest homeCards(AppFixture&)
{
    RemindWin* home = openHome();
    return {home->remindAffairs(), home->remindAffairs(), home->mask()};
}

// Whether the content's last child is wholly inside the mask, or what of it is not.
QString lastRowInView(const ListUnderTest& list)
{
    // The content must have children, which the caller checks first. Rows and mask sit under
    // different parents, so both are compared in screen coordinates.
    const Node* last = list.content->children().last();
    const double top = last->mapToScreen(QPointF()).y();
    const double bottom = last->mapToScreen(QPointF(0, last->height())).y();
    const double maskTop = list.mask->mapToScreen(QPointF()).y();
    const double maskBottom = list.mask->mapToScreen(QPointF(0, list.mask->height())).y();
    // Half a unit of tolerance at either edge. An empty string means that the row is fully in
    // view.
    if (top >= maskTop - 0.5 && bottom <= maskBottom + 0.5)
        return {};
    return QStringLiteral("last row %1..%2, the list shows %3..%4").arg(top).arg(bottom).arg(maskTop).arg(maskBottom);
}

} // namespace

class TestTextScale : public QObject {
    Q_OBJECT
private slots:
    // Signs in on a new fixture and then scripts one reply for each list. The replies come after
    // clear(), so that call cannot drop them.
    void init()
    {
        Pages::registerAll();
        m_app = std::make_unique<AppFixture>(QSize(720, 1280));
        signInAt(m_scripted.baseUrl(), QStringLiteral("7"));
        m_scripted.clear();
        m_scripted.json(QStringLiteral("/quorina/doctor_booking_search.php"), listReply(bookings()));
        m_scripted.json(QStringLiteral("/quorina/doctor_schedule_list.php"), listReply(scheduleSlots()));
        m_scripted.json(QStringLiteral("/quorina/doctor_message.php"), listReply(patients()));
        m_scripted.json(QStringLiteral("/quorina/tab_list.php"), listReply(questionTabs()));
    }

    void cleanup()
    {
        QVERIFY(AppFixture::settled());
        clearPageFactories();
        m_app.reset();
        // The factor would outlast the fixture, so it goes back to the designed size for whatever
        // test runs next.
        TextScale::setFactor(TextScale::Min);
    }

    // Covers numbers inside the range, on its edge and beyond it at both ends, and text that is no
    // usable number and falls back to 1.
    void settingIsClampedToWhatRowsAreBuiltFor_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<double>("factor");
        QTest::newRow("as designed") << "1" << 1.0;
        QTest::newRow("between") << " 1.5 " << 1.5;
        QTest::newRow("largest") << "2" << 2.0;
        QTest::newRow("above the largest") << "3" << 2.0;
        QTest::newRow("smaller than designed") << "0.8" << 1.0;
        QTest::newRow("no number") << "large" << 1.0;
        // Qt reads "nan" as a valid double, so a check for a failed conversion would let it
        // through, and comparisons with it are false. It needs a case of its own.
        QTest::newRow("not a number") << "nan" << 1.0;
        QTest::newRow("empty") << "" << 1.0;
    }

    void settingIsClampedToWhatRowsAreBuiltFor()
    {
        QFETCH(QString, given);
        QFETCH(double, factor);
        QCOMPARE(TextScale::parse(given), factor);
    }

    void labelsAndEntriesShowTheirSizeTimesTheScale()
    {
        TextScale::setFactor(1.5);
        Label label(QStringLiteral("预约"), 20);
        // fontSize() keeps the designed 20, while the font actually drawn is 20 * 1.5 = 30 pixels.
        QCOMPARE(label.fontSize(), 20.0);
        QCOMPARE(label.item()->property("font").value<QFont>().pixelSize(), 30);
        const double grown = label.scaleGrowth();
        QVERIFY2(grown > 0, qPrintable(QString::number(grown)));
        // The first label stays as it was built when the factor changes. That leaves one label of
        // each scale to compare, and their difference in height has to equal scaleGrowth().
        TextScale::setFactor(TextScale::Min);
        Label designed(QStringLiteral("预约"), 20);
        QCOMPARE(designed.scaleGrowth(), 0.0);
        QCOMPARE(label.textHeight() - designed.textHeight(), grown);
    }

    void rowsGrowWithTheirText_data()
    {
        QTest::addColumn<OpenScreen>("open");
        QTest::addColumn<double>("scale");
        // The openers are stored and not called here: data functions run before init(), when there
        // is no fixture yet. Five screens at three scales make fifteen rows.
        const QList<std::pair<const char*, OpenScreen>> screens = {
            {"home cards", homeCards}, {"untreated bookings", untreatedBookings}, {"scheduled slots", scheduledSlots},
            {"patients", patientList}, {"question tabs", questionTabList},
        };
        for (const auto& [name, open] : screens)
            for (const double scale : {1.0, 1.5, 2.0})
                QTest::addRow("%s at %.1f", name, scale) << open << scale;
    }

    // No text leaves its row or runs into another, and the list still scrolls to its end.
    void rowsGrowWithTheirText()
    {
        QFETCH(OpenScreen, open);
        QFETCH(double, scale);
        // Has to come before the screen is opened, as labels take their size from the factor when
        // they are built.
        TextScale::setFactor(scale);
        const ListUnderTest list = open(*m_app);
        // Every reply in and laid out before the scroll: a late one would lay the rows out anew at the top.
        QVERIFY(AppFixture::settled());
        m_app->clock().advance(ManualScheduler::FRAME_MS);
        // Guards against an empty screen, on which the fault search would find nothing and the
        // look at the last row would have no row.
        QVERIFY(list.content && list.content->numChildren() > 4);

        const QPointF middle = list.mask->mapToScreen(QPointF(list.mask->width() / 2, list.mask->height() / 2));
        // Sixty notches with 20 ms after each bring the list to its end in small steps, and rows
        // on the way come near the view and are built.
        for (int notch = 0; notch < 60; ++notch) {
            m_app->wheel(middle, QPoint(0, -120));
            m_app->clock().advance(20);
        }
        // One more second lets any movement left from the wheel end before positions are measured.
        m_app->clock().advance(1000);
        // Scrolled through, every row is built (lists make rows as they come near).
        const QStringList faults = clippedOrOverlapping(list.content);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        const QString hidden = lastRowInView(list);
        QVERIFY2(hidden.isEmpty(), qPrintable(hidden));
        // A picture is kept for the largest scale alone, where the layout is tightest, and is
        // named after the data row.
        if (scale == TextScale::Max)
            m_app->saveScreenshot(QStringLiteral("text-scale-%1.png").arg(QTest::currentDataTag()));
    }

    void homeTopGrowsWithItsText_data()
    {
        QTest::addColumn<double>("scale");
        for (const double scale : {1.0, 1.5, 2.0})
            QTest::addRow("at %.1f", scale) << scale;
    }

    // The statistics above the cards keep their figures and captions apart and inside.
    void homeTopGrowsWithItsText()
    {
        QFETCH(double, scale);
        TextScale::setFactor(scale);
        RemindWin* home = openHome();
        // Gives whatever opening the page sets in motion a second to finish, so that final
        // positions are measured.
        m_app->clock().advance(1000);
        const QStringList faults = clippedOrOverlapping(home->remindTop());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // Besides its own labels, the grown top must not reach into the area of the cards: its
        // lower edge has to end at or above the upper edge of the mask.
        const double topBottom = home->remindTop()->mapToScreen(QPointF(0, home->remindTop()->height())).y();
        QVERIFY(topBottom <= home->mask()->mapToScreen(QPointF()).y());
    }

private:
    // Kept for the whole run and declared before the fixture, so it is destroyed after it. That is
    // why init() clears it for each row.
    ScriptedHttpServer m_scripted;
    std::unique_ptr<AppFixture> m_app;
};

QTEST_MAIN(TestTextScale)
#include "tst_text_scale.moc"
