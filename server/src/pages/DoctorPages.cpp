/*
 * Shows a doctor's own profile and the statistics with rating, rank, activity charts and column
 * totals. The two pages differ in how they find the doctor: the profile relies on the session
 * alone, while the statistics take an id from the query and fall back to the session. Without a
 * doctor they answer with an error notice, and an id that has no row in the database gives the
 * same 404 on both.
 */
#include "DoctorPages.h"
#include "ActivityCharts.h"
#include "HtmlPage.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/PublicUrls.h"
#include "core/ServerContext.h"
#include "core/Sessions.h"
#include "http/IncomingRequest.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

// Ordered by the kind stored with a post, which starts at 1, so kind 2 is found at index 1. New
// names must be added at the end, or existing posts get the wrong label.
const QStringList KindNames = {u"博客文章"_s, u"健康一分钟（录音）"_s, u"专家讲坛（视频）"_s};

OutgoingResponse unknownDoctor()
{
    return HtmlPage::notice(u"医生主页"_s, u"没有找到该医生。"_s, 404);
}

} // namespace

std::optional<qint64> DoctorPages::sessionDoctor(const ServerContext& context, const IncomingRequest& request)
{
    return context.sessions.doctorFor(request.cookie(Sessions::CookieName));
}

// Accepts a positive number of up to 18 digits, which fits in a qint64 without overflow. Anything
// else counts as no id, not as an error, so the caller can try the session.
std::optional<qint64> DoctorPages::queryDoctor(const IncomingRequest& request)
{
    static const QRegularExpression number(u"^[1-9][0-9]{0,17}$"_s);
    const QString uuid = request.queryValue(u"uuid"_s);
    if (!number.match(uuid).hasMatch())
        return std::nullopt;
    return uuid.toLongLong();
}

OutgoingResponse DoctorPages::profile(const ServerContext& context, const IncomingRequest& request)
{
    // Session only: a query id would show any doctor's account name to anyone.
    const std::optional<qint64> doctor = sessionDoctor(context, request);
    if (!doctor)
        return HtmlPage::notice(u"我的资料"_s, u"请先在应用中登录，再打开此页面。"_s, 401);
    // The left join keeps a doctor without a photo, whose path then reads as empty text. Followers
    // are counted in a subquery, so they do not multiply the doctor's row.
    QSqlQuery row =
        context.db.run(u"SELECT d.name, d.title, d.hospital, d.department, COALESCE(m.url_path, ''), d.account, "
                       u"(SELECT COUNT(*) FROM followers f WHERE f.doctor_id = d.id) "
                       u"FROM doctors d LEFT JOIN media m ON m.id = d.photo_media_id WHERE d.id = ?"_s,
                       {*doctor});
    if (!row.next())
        return unknownDoctor();
    const QString photo = context.urls.absolute(row.value(4).toString());
    // The image is left out when the absolute address is empty.
    QString body =
        photo.isEmpty() ? QString() : u"<p><img src=\"%1\" alt=\"\" width=\"120\"></p>"_s.arg(HtmlPage::escape(photo));
    body = HtmlPage::card(
        body + HtmlPage::heading(row.value(0).toString()) + HtmlPage::row(u"职称"_s, row.value(1).toString()) +
        HtmlPage::row(u"医院"_s, row.value(2).toString()) + HtmlPage::row(u"科室"_s, row.value(3).toString()) +
        HtmlPage::row(u"账户名"_s, row.value(5).toString()) +
        HtmlPage::row(u"粉丝"_s, u"%1 位"_s.arg(row.value(6).toLongLong())));
    body += HtmlPage::card(HtmlPage::paragraph(u"如需修改资料，请联系客服。"_s));
    return HtmlPage::response(u"我的资料"_s, body);
}

OutgoingResponse DoctorPages::statistics(const ServerContext& context, const IncomingRequest& request)
{
    // An id in the query wins even if a session exists. A malformed one is treated like a missing
    // one, and only when the session gives no doctor either is the answer 400.
    std::optional<qint64> doctor = queryDoctor(request);
    if (!doctor)
        doctor = sessionDoctor(context, request);
    if (!doctor)
        return HtmlPage::notice(u"数据统计"_s, u"缺少医生编号。"_s, 400);
    // The rank is one more than the number of doctors with a strictly higher score, so equal
    // scores share a place: scores of 9.5, 9.0, 9.0 and 8.0 rank 1, 2, 2 and 4.
    QSqlQuery row =
        context.db.run(u"SELECT d.name, d.score, (SELECT COUNT(*) FROM doctors o WHERE o.score > d.score) + 1, "
                       u"(SELECT COUNT(*) FROM followers f WHERE f.doctor_id = d.id) FROM doctors d WHERE d.id = ?"_s,
                       {*doctor});
    if (!row.next())
        return unknownDoctor();
    QString body = HtmlPage::card(HtmlPage::heading(row.value(0).toString()) +
                                  HtmlPage::row(u"评分"_s, QString::number(row.value(1).toDouble(), 'f', 1)) +
                                  HtmlPage::row(u"排名"_s, u"第 %1 名"_s.arg(row.value(2).toLongLong())) +
                                  HtmlPage::row(u"粉丝"_s, u"%1 位"_s.arg(row.value(3).toLongLong())));
    // Seen before the column's totals: the doctor looks before reading.
    body += ActivityCharts::cards(context.db, *doctor, context.clock.now().date());
    // Grouping yields a row only for kinds the doctor has posted, so a kind without posts has no
    // line on the page, and no rows at all lead to the empty text below.
    QSqlQuery kinds =
        context.db.run(u"SELECT kind, COUNT(*), COALESCE(SUM(read_count), 0), COALESCE(SUM(praise), 0) FROM posts "
                       u"WHERE doctor_id = ? GROUP BY kind ORDER BY kind"_s,
                       {*doctor});
    QString columns;
    while (kinds.next()) {
        // QStringList::value returns an empty string for an index out of range, so an unknown kind
        // loses its label but cannot crash the page.
        columns += HtmlPage::row(KindNames.value(kinds.value(0).toInt() - 1),
                                 u"%1 篇 · 阅读 %2 · 获赞 %3"_s.arg(kinds.value(1).toLongLong())
                                     .arg(kinds.value(2).toLongLong())
                                     .arg(kinds.value(3).toLongLong()));
    }
    body += HtmlPage::card(HtmlPage::heading(u"专栏"_s) +
                           (columns.isEmpty() ? HtmlPage::paragraph(u"还没有发布内容。"_s) : columns));
    return HtmlPage::response(u"数据统计"_s, body);
}
