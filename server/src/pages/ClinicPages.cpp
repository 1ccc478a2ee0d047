/*
 * Renders a doctor's private view of patients: one patient's bookings and recent messages, and the
 * list of blood-pressure warnings. Each page first settles which doctor is asking and then limits
 * its queries to that doctor's id. The history accepts only the session cookie, while the warnings
 * page tries a ticket from the address before the cookie. Opening the warnings page also changes
 * data, since it marks the listed warnings as seen after building the list.
 */
#include "ClinicPages.h"
#include "HtmlPage.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/PageTickets.h"
#include "core/PatientCare.h"
#include "core/ServerContext.h"
#include "core/Sessions.h"
#include "http/IncomingRequest.h"
#include "live/LiveEventLog.h"
#include "scripts/MessageScripts.h"

#include <QStringList>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// Counts full years, taking one off while this year's birthday is still ahead: born 2000-05-20, on
// 2024-05-15 the result is 24 - 1 = 23. An empty or unreadable date gives an empty text, which the
// caller leaves out.
QString age(const QString& birthDate, const QDate& today)
{
    const QDate birth = QDate::fromString(birthDate, u"yyyy-MM-dd"_s);
    if (!birth.isValid())
        return {};
    int years = today.year() - birth.year();
    if (today.month() < birth.month() || (today.month() == birth.month() && today.day() < birth.day()))
        --years;
    return u"%1 岁"_s.arg(years);
}

} // namespace

QString ClinicPages::bookingsCard(const ServerContext& context, qint64 doctor, qint64 patient)
{
    QString rows;
    QSqlQuery bookings = context.db.run(u"SELECT substr(start_at, 1, 16), status, remark, symptom, memo FROM bookings "
                                        u"WHERE doctor_id = ? AND patient_id = ? ORDER BY start_at DESC, id DESC"_s,
                                        {doctor, patient});
    while (bookings.next()) {
        // Only status 2 counts as carried out; any other value reads as pending.
        const QString state = bookings.value(1).toInt() == 2 ? u"已执行"_s : u"待执行"_s;
        QString detail = state;
        if (!bookings.value(2).toString().isEmpty())
            detail += u" · "_s + bookings.value(2).toString();
        rows += HtmlPage::row(bookings.value(0).toString(), detail);
        // Symptom and memo each get a line of their own under the booking, and only when filled
        // in. These lines are built by hand, so the text must be escaped here, whereas
        // HtmlPage::row escapes for itself.
        for (const auto& [label, column] : {std::pair{u"症状："_s, 3}, std::pair{u"预诊备忘："_s, 4}})
            if (const QString text = bookings.value(column).toString(); !text.isEmpty())
                rows += u"<p class=\"muted\">%1</p>"_s.arg(HtmlPage::escape(label + text));
    }
    QSqlQuery warnings = context.db.run(
        u"SELECT COUNT(*), MAX(systolic) FROM warnings WHERE doctor_id = ? AND patient_id = ?"_s, {doctor, patient});
    // An aggregate query without grouping returns a row even when nothing matches, so the count
    // has to be tested, not just the presence of a row.
    if (warnings.next() && warnings.value(0).toLongLong() > 0)
        rows += HtmlPage::row(
            u"血压预警"_s,
            u"%1 次，最高收缩压 %2 mmHg"_s.arg(warnings.value(0).toLongLong()).arg(warnings.value(1).toLongLong()));
    return HtmlPage::card(u"<h3>预约记录</h3>"_s + (rows.isEmpty() ? HtmlPage::paragraph(u"暂无预约记录"_s) : rows));
}

// The query sorts newest first so that its limit keeps the latest messages; prepending each row
// then restores the reading order. Messages sent at the same time are ordered by id.
QString ClinicPages::messagesCard(const ServerContext& context, qint64 doctor, qint64 patient)
{
    // The last ones, shown oldest first as the dialog shows them.
    QSqlQuery messages =
        context.db.run(u"SELECT substr(sent_at, 1, 16), from_doctor, type, body FROM messages "
                       u"WHERE doctor_id = ? AND patient_id = ? ORDER BY sent_at DESC, id DESC LIMIT ?"_s,
                       {doctor, patient, LAST_MESSAGES});
    QStringList rows;
    while (messages.next()) {
        const QString who = messages.value(1).toInt() == 1 ? u"医生"_s : u"患者"_s;
        const int type = messages.value(2).toInt();
        // Only text messages show their body. Pictures get a placeholder, and every other type is
        // shown as a voice message.
        const QString text = type == MessageScripts::Text      ? messages.value(3).toString()
                             : type == MessageScripts::Picture ? u"[图片]"_s
                                                               : u"[语音]"_s;
        rows.prepend(HtmlPage::row(messages.value(0).toString() + u" "_s + who, text));
    }
    return HtmlPage::card(u"<h3>最近消息</h3>"_s +
                          (rows.isEmpty() ? HtmlPage::paragraph(u"暂无消息"_s) : rows.join(QString())));
}

// The checks run from the general to the specific: no session gives 401, no uid 400, and a uid
// that does not lead to one of this doctor's patients 404. The cards are built only after all of
// them have passed, because they take the patient's id as already checked.
OutgoingResponse ClinicPages::patientHistory(const ServerContext& context, const IncomingRequest& request)
{
    const std::optional<qint64> doctor = context.sessions.doctorFor(request.cookie(Sessions::CookieName));
    if (!doctor)
        return HtmlPage::notice(u"患者病历"_s, u"登录已失效，请在应用中重新登录后再打开此页面。"_s, 401);
    const QString uid = request.queryValue(u"uid"_s);
    if (uid.isEmpty())
        return HtmlPage::notice(u"患者病历"_s, u"请从预约详情中打开患者的病历记录。"_s, 400);
    // Another doctor's patient reads as no patient at all.
    const std::optional<qint64> patient = PatientCare::ofDoctor(context.db, *doctor, uid);
    if (!patient)
        return HtmlPage::notice(u"患者病历"_s, u"没有找到该患者。"_s, 404);

    QSqlQuery person = context.db.run(u"SELECT name, gender, birth_date FROM patients WHERE id = ?"_s, {*patient});
    if (!person.next())
        return HtmlPage::notice(u"患者病历"_s, u"没有找到该患者。"_s, 404);
    // Trimming removes the separator when gender or age is empty. If both are, the text becomes
    // empty and the line is dropped from the header.
    const QString facts =
        QStringList{person.value(1).toString(), age(person.value(2).toString(), context.clock.now().date())}
            .join(u"  "_s)
            .trimmed();
    const QString header =
        HtmlPage::card(HtmlPage::heading(person.value(0).toString()) +
                       (facts.isEmpty() ? QString() : u"<p class=\"muted\">%1</p>"_s.arg(HtmlPage::escape(facts))));
    return HtmlPage::response(u"患者病历"_s, header + bookingsCard(context, *doctor, *patient) +
                                                 messagesCard(context, *doctor, *patient));
}

OutgoingResponse ClinicPages::warnings(const ServerContext& context, const IncomingRequest& request)
{
    // The ticket lets the page open without a session cookie. The session is asked only when the
    // ticket does not verify, for instance when the address carries none.
    std::optional<qint64> doctor = context.tickets.verify(request.queryValue(u"ticket"_s));
    if (!doctor)
        doctor = context.sessions.doctorFor(request.cookie(Sessions::CookieName));
    if (!doctor)
        return HtmlPage::notice(u"血压预警"_s, u"页面地址已过期，请在应用首页重新打开。"_s, 401);

    QSqlQuery rows = context.db.run(uR"(
        SELECT p.name, w.systolic, w.diastolic, w.heart_rate, w.measured_at, w.seen
        FROM warnings w JOIN patients p ON p.id = w.patient_id
        WHERE w.doctor_id = ? ORDER BY w.measured_at DESC, w.id DESC)"_s,
                                    {*doctor});
    QString body;
    while (rows.next()) {
        // The badge depends on the seen flag as it was before this visit, so the rows must be read
        // before the update further down. It is inserted as ready HTML, unlike the name beside it.
        const QString badge = rows.value(5).toInt() ? QString() : u" <span class=\"badge\">新</span>"_s;
        body += HtmlPage::card(
            u"<h2>%1%2</h2>"_s.arg(HtmlPage::escape(rows.value(0).toString()), badge) +
            HtmlPage::row(u"血压"_s, u"%1/%2 mmHg"_s.arg(rows.value(1).toLongLong()).arg(rows.value(2).toLongLong())) +
            HtmlPage::row(u"心率"_s, u"%1 次/分"_s.arg(rows.value(3).toLongLong())) +
            HtmlPage::row(u"测量时间"_s, rows.value(4).toString()));
    }
    if (body.isEmpty())
        body = HtmlPage::card(HtmlPage::paragraph(u"暂无血压预警。"_s));
    // Shown once is seen: the home page's count drops with the next poll.
    // Asked first: the write lock is taken only when there is something to mark.
    if (context.db.exists(u"SELECT 1 FROM warnings WHERE doctor_id = ? AND seen = 0 LIMIT 1"_s, {*doctor})) {
        // The update and the notice to the live log share one transaction, and the log is called
        // second so that it finds the warnings already marked.
        context.db.transaction([&] {
            context.db.run(u"UPDATE warnings SET seen = 1 WHERE doctor_id = ? AND seen = 0"_s, {*doctor});
            LiveEventLog::countsMayHaveChanged(context.db, context.clock, *doctor);
        });
    }
    return HtmlPage::response(u"血压预警"_s, body);
}
