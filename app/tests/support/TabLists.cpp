/*
 * Keeps one table of the tab pages' lists and uses it to make replies, bring a list up and read
 * what it shows. The row builders make one JSON row from a number, and ListCase::reply() joins
 * such rows through listReply(). showList() and viewOf() look a list up by name and find the
 * page's class by casting. viewOf() gives the rows as strings, the form names() makes from
 * numbers, so the two can be compared.
 */
#include "TabLists.h"

#include "display/Rect.h"
#include "static/GlobalConstant.h"
#include "static/widgets/ListContent.h"
#include "static/widgets/ListLoader.h"
#include "time/ManualScheduler.h"
#include "win/ContentWin.h"
#include "win/content/AllBookingDataList.h"
#include "win/content/BlogDataList.h"
#include "win/content/BookingInfoCell.h"
#include "win/content/ColumnWin.h"
#include "win/content/DatedRowLayout.h"
#include "win/content/PersonalConsultingCell.h"
#include "win/content/PersonalConsultingList.h"
#include "win/content/PostDataList.h"
#include "win/content/PostListCell.h"
#include "win/content/QuestionTabCell.h"
#include "win/content/QuestionTabList.h"
#include "win/content/ReplyWin.h"
#include "win/content/SoundDataList.h"
#include "win/content/UntreatedBookingDataList.h"
#include "win/content/VideoDataList.h"
#include "win/content/VideoWin.h"

#include <QJsonDocument>
#include <QPointer>

#include <numeric>

namespace TabLists {

namespace {

// Only the id and the patient's name depend on the number; the times and the price are the same in
// each row.
QJsonObject untreatedRow(int id)
{
    return {{"oid", id},
            {"datetime", "2015-06-01 09:00:00"},
            {"endtime", "2015-06-01 09:30:00"},
            {"price", "50.00"},
            {"username", QStringLiteral("患者%1").arg(id)}};
}

// The number goes into "sid" while "bid" stays 0.
QJsonObject slotRow(int id)
{
    return {{"bid", 0},   {"sid", id},   {"schedule", "09:00 - 09:30"}, {"price", 50},
            {"name", ""}, {"status", 0}, {"date", "2015-06-01"}};
}

QJsonObject patientRow(int id)
{
    return {{"uid", id},      {"name", QStringLiteral("患者%1").arg(id)},
            {"photo", ""},    {"lasttime", "2015-06-01 09:00"},
            {"nexttime", ""}, {"isnew", 0}};
}

QJsonObject tabRow(int id)
{
    return {{"id", id}, {"tabname", QStringLiteral("标签%1").arg(id)}};
}

QJsonObject postRow(int id)
{
    return {{"id", id},        {"title", QStringLiteral("文章%1").arg(id)},
            {"abstract", ""},  {"thumb", ""},
            {"sharelink", ""}, {"qrcode", ""},
            {"good", 0},       {"datetime", "2015-03-08 09:00:00"}};
}

// The cast gives null for a missing page as well as for one of another class, so viewOf() can try
// the classes in turn.
template <class Page> Page* pageOf(QPointer<PageWin> page)
{
    return qobject_cast<Page*>(page.data());
}

ListView bookingView(BookingDataList* list)
{
    if (!list)
        return {};
    ListView view{list, list->loader(), list->content(), list->mask(), {}};
    // A row is named by its slot id when it has one, otherwise by its booking id, so one function
    // serves both booking lists.
    for (const BookingInfoCell* row : list->rows())
        view.rows.append(row->slotId().isEmpty() ? QString::number(row->bookingId()) : row->slotId());
    return view;
}

// The cells are found among the content's children, and `nameOf` reads the name because the cell
// classes offer different getters for it.
template <class Cell> ListView consultView(ConsultSubList* list, QString (*nameOf)(const Cell*))
{
    if (!list)
        return {};
    ListView view{list, list->loader(), list->content(), list->listMask(), {}};
    for (const Cell* row : childrenOfType<Cell>(list->content()))
        view.rows.append(nameOf(row));
    return view;
}

ListView postView(PostDataList* list)
{
    if (!list)
        return {};
    ListView view{list, list->loader(), list->content(), list->listMask(), {}};
    for (const PostListCell* row : list->rows())
        view.rows.append(QString::number(row->postId()));
    return view;
}

} // namespace

QByteArray listReply(const QJsonArray& rows)
{
    return QJsonDocument(QJsonObject{{"result", 1}, {"resultlist", rows}}).toJson(QJsonDocument::Compact);
}

QList<int> ids(int from, int to)
{
    // Both ends are included: ids(3, 5) makes a list of 3 and fills it with 3, 4, 5. With `to` one
    // below `from` the list is empty; a lower `to` would ask for a negative size and must not be
    // passed.
    QList<int> all(to - from + 1);
    std::iota(all.begin(), all.end(), from);
    return all;
}

const QMap<QString, ListCase>& lists()
{
    // Built on the first call and shared after that. Each case holds a pointer to the address in
    // GlobalConstant, not a copy, so it follows later changes to it. Blogs, sounds and videos
    // share script, address and row builder and differ only in the sublist.
    static const QMap<QString, ListCase> all{
        {"untreated bookings",
         {"/quorina/doctor_booking_search.php", &GlobalConstant::nDoctorBookingListURL, &untreatedRow,
          ContentWin::VIDEO_PAGE, VideoWin::UNTREATED_LIST}},
        {"schedule",
         {"/quorina/doctor_schedule_list.php", &GlobalConstant::nDoctorScheduleListURL, &slotRow,
          ContentWin::VIDEO_PAGE, VideoWin::SCHEDULE_LIST}},
        {"patients",
         {"/quorina/doctor_message.php", &GlobalConstant::nDoctorMessageURL, &patientRow, ContentWin::REPLY_PAGE,
          ReplyWin::PATIENT_LIST}},
        {"question tabs",
         {"/quorina/tab_list.php", &GlobalConstant::nTabListURL, &tabRow, ContentWin::REPLY_PAGE, ReplyWin::TAB_LIST}},
        {"blogs",
         {"/quorina/doctor_article_list.php", &GlobalConstant::nDoctorArticleListURL, &postRow, ContentWin::COLUMN_PAGE,
          ColumnWin::BLOG_LIST}},
        {"sounds",
         {"/quorina/doctor_article_list.php", &GlobalConstant::nDoctorArticleListURL, &postRow, ContentWin::COLUMN_PAGE,
          ColumnWin::SOUND_LIST}},
        {"videos",
         {"/quorina/doctor_article_list.php", &GlobalConstant::nDoctorArticleListURL, &postRow, ContentWin::COLUMN_PAGE,
          ColumnWin::VIDEO_LIST}},
    };
    return all;
}

ListView viewOf(const QString& name)
{
    ContentWin* content = GlobalConstant::myContentWin;
    // On a const map operator[] returns a copy, which the reference keeps alive. An unknown name
    // gives an empty case with page 0 instead of an error, so `name` must be one of the table's
    // keys.
    const ListCase& list = lists()[name];
    const QPointer<PageWin> page = content ? content->page(list.page) : nullptr;
    if (auto* bookings = pageOf<VideoWin>(page))
        return bookingView(list.subList == VideoWin::UNTREATED_LIST
                               ? static_cast<BookingDataList*>(bookings->untreatedList())
                               : bookings->scheduleList());
    if (auto* consult = pageOf<ReplyWin>(page)) {
        // Any sublist other than the patients is read as the question tabs.
        if (list.subList == ReplyWin::PATIENT_LIST)
            return consultView<PersonalConsultingCell>(consult->perConsultingList(),
                                                       [](const PersonalConsultingCell* c) { return c->uid(); });
        return consultView<QuestionTabCell>(consult->questionTabList(),
                                            [](const QuestionTabCell* c) { return QString::number(c->tabId()); });
    }
    if (auto* column = pageOf<ColumnWin>(page)) {
        // The sublist number is the index here, so the order must match the values of BLOG_LIST,
        // SOUND_LIST and VIDEO_LIST.
        PostDataList* lists[] = {column->blogDataList, column->soundDataList, column->videoDataList};
        return postView(lists[list.subList]);
    }
    return {};
}

QStringList names(const QList<int>& ids)
{
    QStringList all;
    for (int id : ids)
        all.append(QString::number(id));
    return all;
}

// Needs an existing content window, which viewOf() can do without. The page is opened first and
// then told which of its lists to show.
void showList(ManualScheduler& clock, const QString& name)
{
    const ListCase& list = lists()[name];
    ContentWin* content = GlobalConstant::myContentWin;
    content->initContentWin(list.page);
    PageWin* page = content->page(list.page);
    if (auto* bookings = qobject_cast<VideoWin*>(page))
        bookings->initVideoWin(list.subList);
    else if (auto* consult = qobject_cast<ReplyWin*>(page))
        consult->initReplyWin(list.subList);
    else if (auto* column = qobject_cast<ColumnWin*>(page))
        column->initColumnWin(list.subList);
    // The switch runs on the manual clock, so it is moved past the switch time by two frames; no
    // real time is spent waiting.
    clock.advance(ColumnWin::SWITCH_MS + 2 * ManualScheduler::FRAME_MS);
}

} // namespace TabLists
