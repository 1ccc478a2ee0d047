#include "ClinicPages.h"
#include "HtmlPage.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/PageTickets.h"
#include "core/ServerContext.h"
#include "core/Sessions.h"
#include "http/IncomingRequest.h"
#include "live/LiveEvents.h"

using namespace Qt::Literals::StringLiterals;

namespace {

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

QString ClinicPages::patientCard(const ServerContext& context, qint64 doctor, qint64 patient, const QString& header)
{
    QString rows;
    QSqlQuery bookings = context.db.run(u"SELECT substr(start_at, 1, 16), status, remark, symptom FROM bookings "
                                        u"WHERE doctor_id = ? AND patient_id = ? ORDER BY start_at DESC"_s,
                                        {doctor, patient});
    while (bookings.next()) {
        const QString state = bookings.value(1).toInt() == 2 ? u"已执行"_s : u"待执行"_s;
        QString detail = state;
        if (!bookings.value(2).toString().isEmpty())
            detail += u" · "_s + bookings.value(2).toString();
        rows += HtmlPage::row(bookings.value(0).toString(), detail);
        if (!bookings.value(3).toString().isEmpty())
            rows += u"<p class=\"muted\">%1</p>"_s.arg(HtmlPage::escape(bookings.value(3).toString()));
    }
    QSqlQuery warnings = context.db.run(
        u"SELECT COUNT(*), MAX(systolic) FROM warnings WHERE doctor_id = ? AND patient_id = ?"_s, {doctor, patient});
    if (warnings.next() && warnings.value(0).toLongLong() > 0)
        rows += HtmlPage::row(
            u"血压预警"_s,
            u"%1 次，最高收缩压 %2 mmHg"_s.arg(warnings.value(0).toLongLong()).arg(warnings.value(1).toLongLong()));
    return HtmlPage::card(header + (rows.isEmpty() ? HtmlPage::paragraph(u"暂无预约记录"_s) : rows));
}

OutgoingResponse ClinicPages::patientHistory(const ServerContext& context, const IncomingRequest& request)
{
    const std::optional<qint64> doctor = context.sessions.doctorFor(request.cookie(Sessions::CookieName));
    if (!doctor)
        return HtmlPage::notice(u"患者病历"_s, u"登录已失效，请在应用中重新登录后再打开此页面。"_s, 401);
    QSqlQuery patients = context.db.run(uR"(
        SELECT p.id, p.name, p.gender, p.birth_date FROM patients p
        WHERE EXISTS(SELECT 1 FROM bookings b WHERE b.doctor_id = ? AND b.patient_id = p.id)
        ORDER BY (SELECT MAX(b.start_at) FROM bookings b WHERE b.doctor_id = ? AND b.patient_id = p.id) DESC)"_s,
                                        {*doctor, *doctor});
    const QDate today = context.clock.now().date();
    QString body;
    while (patients.next()) {
        const QString facts =
            QStringList{patients.value(2).toString(), age(patients.value(3).toString(), today)}.join(u"  "_s).trimmed();
        body += patientCard(
            context, *doctor, patients.value(0).toLongLong(),
            HtmlPage::heading(patients.value(1).toString()) +
                (facts.isEmpty() ? QString() : u"<p class=\"muted\">%1</p>"_s.arg(HtmlPage::escape(facts))));
    }
    if (body.isEmpty())
        body = HtmlPage::card(HtmlPage::paragraph(u"还没有患者预约记录。"_s));
    return HtmlPage::response(u"患者病历"_s, body);
}

OutgoingResponse ClinicPages::warnings(const ServerContext& context, const IncomingRequest& request)
{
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
        context.db.transaction([&] {
            context.db.run(u"UPDATE warnings SET seen = 1 WHERE doctor_id = ? AND seen = 0"_s, {*doctor});
            LiveEvents::countsMayHaveChanged(context.db, context.clock, *doctor);
        });
    }
    return HtmlPage::response(u"血压预警"_s, body);
}
