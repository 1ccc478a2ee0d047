/*
 * Lists a doctor's patients and dialogs and adds the doctor's messages to them. Reading or writing
 * a dialog first resolves uid through ownPatient(), which refuses when PatientCare finds no such
 * patient for this doctor. history() builds its queries on MessageColumns, turns rows into JSON
 * through messageRows() and marks the dialog read at the end. New messages meet in insert(), with
 * media stored by addMedia() first. Unread state is is_read on messages with from_doctor = 0:
 * patients() reports it and markRead() clears it.
 */
#include "MessageScripts.h"
#include "FieldRefusals.h"
#include "JsonRows.h"
#include "Paging.h"
#include "ScriptCall.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/PatientCare.h"
#include "core/PublicUrls.h"
#include "core/Refusal.h"
#include "core/ServerContext.h"
#include "live/LiveEventLog.h"
#include "media/MediaStore.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Ends inside the WHERE clause: users append further conditions, starting with a space, and bind
// doctor and patient first. The type 1 tested here must stay the same as MessageScripts::Text,
// which messageRows() tests.
const QString MessageColumns = uR"(
    SELECT CAST(m.id AS TEXT) AS id, m.from_doctor AS "from",
           CASE WHEN m.from_doctor = 1 THEN d.name ELSE p.name END AS name,
           COALESCE(CASE WHEN m.from_doctor = 1 THEN dm.url_path ELSE pm.url_path END, '') AS photo,
           m.type AS type,
           CASE WHEN m.type = 1 THEN m.body ELSE COALESCE(mm.url_path, '') END AS content,
           m.sent_at AS datetime
    FROM messages m
    JOIN doctors d ON d.id = m.doctor_id LEFT JOIN media dm ON dm.id = d.photo_media_id
    JOIN patients p ON p.id = m.patient_id LEFT JOIN media pm ON pm.id = p.photo_media_id
    LEFT JOIN media mm ON mm.id = m.media_id
    WHERE m.doctor_id = ? AND m.patient_id = ?)"_s;

QJsonArray messageRows(const ScriptCall& call, QSqlQuery& query)
{
    QJsonArray rows;
    while (query.next()) {
        QJsonObject row = JsonRows::object(query, call.context().urls, {.booleans = {u"from"_s}, .urls = {u"photo"_s}});
        // A column listed in urls is converted in each row, but content is an address just in
        // media messages, so it is handled here and a text body is left as it is.
        if (row.value(u"type"_s).toInt() != MessageScripts::Text)
            row.insert(u"content"_s, call.context().urls.absolute(row.value(u"content"_s).toString()));
        rows.append(row);
    }
    return rows;
}

QString anchor(const ScriptCall& call, const QString& name)
{
    const QString text = call.text(name);
    if (!Clock::parse(text))
        throw Refusal(u"%1的格式应为 yyyy-MM-dd hh:mm:ss"_s.arg(FieldRefusals::word(name)));
    // The text goes back unchanged, since the queries compare it with sent_at as it stands.
    return text;
}

// Asked first: even an UPDATE that matches nothing takes SQLite's write lock, and the
// dialog polls this far more often than patients write.
void markRead(const ScriptCall& call, qint64 doctor, qint64 patient)
{
    // Shared by the check and the update so that both mean the same rows: every unread message
    // from the patient, not just those on the page listed.
    const QString unread = u"doctor_id = ? AND patient_id = ? AND from_doctor = 0 AND is_read = 0"_s;
    if (!call.db().exists(u"SELECT 1 FROM messages WHERE "_s + unread + u" LIMIT 1"_s, {doctor, patient}))
        return;
    call.db().transaction([&] {
        call.db().run(u"UPDATE messages SET is_read = 1 WHERE "_s + unread, {doctor, patient});
        LiveEventLog::countsMayHaveChanged(call.db(), call.context().clock, doctor);
    });
}

} // namespace

qint64 MessageScripts::ownPatient(const ScriptCall& call)
{
    // `uid` is text: the app sends an empty one while no patient is chosen.
    const QString uid = call.text(u"uid"_s);
    if (uid.isEmpty())
        throw Refusal(u"请选择患者"_s);
    const std::optional<qint64> patient = PatientCare::ofDoctor(call.db(), call.doctorId(), uid);
    if (!patient)
        throw Refusal(u"没有找到该患者"_s);
    return *patient;
}

QJsonObject MessageScripts::patients(ScriptCall& call)
{
    const Paging paging = Paging::from(call);
    const qint64 doctor = call.doctorId();
    // Read once, so that lasttime and nexttime split the bookings at the same moment: one that
    // starts exactly now counts as last.
    const QString now = call.context().clock.nowText();
    // A patient is listed after writing at least once, and the order follows the newest message
    // from either side. The binds are positional, so a new placeholder needs its value at the
    // matching place in the list.
    QSqlQuery rows = call.db().run(uR"(
        SELECT CAST(p.id AS TEXT) AS uid, p.name AS name, COALESCE(pm.url_path, '') AS photo,
               COALESCE((SELECT MAX(b.start_at) FROM bookings b
                         WHERE b.doctor_id = ? AND b.patient_id = p.id AND b.start_at <= ?), '') AS lasttime,
               COALESCE((SELECT MIN(b.start_at) FROM bookings b
                         WHERE b.doctor_id = ? AND b.patient_id = p.id AND b.start_at > ?), '') AS nexttime,
               EXISTS(SELECT 1 FROM messages u WHERE u.doctor_id = ? AND u.patient_id = p.id
                      AND u.from_doctor = 0 AND u.is_read = 0) AS isnew
        FROM patients p LEFT JOIN media pm ON pm.id = p.photo_media_id
        WHERE EXISTS(SELECT 1 FROM messages w WHERE w.doctor_id = ? AND w.patient_id = p.id AND w.from_doctor = 0)
        ORDER BY (SELECT MAX(l.sent_at) FROM messages l WHERE l.doctor_id = ? AND l.patient_id = p.id) DESC, p.id
        LIMIT ? OFFSET ?)"_s,
                                   {doctor, now, doctor, now, doctor, doctor, doctor, paging.limit(), paging.offset()});
    return {
        {u"resultlist"_s, JsonRows::all(rows, call.context().urls, {.booleans = {u"isnew"_s}, .urls = {u"photo"_s}})}};
}

QJsonObject MessageScripts::history(ScriptCall& call)
{
    call.requireDoctorDirection();
    const Paging paging = Paging::from(call);
    // When both fields are sent, before wins. The time is checked even when no patient is chosen.
    const bool older = call.has(u"before"_s);
    const QString at = anchor(call, older ? u"before"_s : u"after"_s);
    // No patient chosen: no dialog, and nothing to mark read.
    if (call.text(u"uid"_s).isEmpty())
        return {{u"resultlist"_s, QJsonArray()}};
    const qint64 patient = ownPatient(call);
    const qint64 doctor = call.doctorId();

    // Older pages count back from the fixed anchor, so messages arriving meanwhile do not
    // shift them. Newer pages take the oldest messages at or after the cursor first: the
    // client moves its cursor past the newest one it got, so nothing is skipped when more
    // than a page arrived. Both are listed newest first.
    QSqlQuery rows = call.db().run(
        MessageColumns + (older ? u" AND m.sent_at < ? ORDER BY m.sent_at DESC, m.id DESC LIMIT ? OFFSET ?"_s
                                : u" AND m.sent_at >= ? ORDER BY m.sent_at, m.id LIMIT ? OFFSET ?"_s),
        {doctor, patient, at, paging.limit(), paging.offset()});
    QJsonArray list = messageRows(call, rows);
    // With a limit of 3 and messages 5 at 10:00:01 and 6, 7 and 8 at 10:00:02, the page holds 5, 6
    // and 7, and the second query adds 8. The test for a limit above 0 keeps last() off an empty
    // list.
    if (!older && paging.limit() > 0 && list.size() == paging.limit()) {
        // The cursor moves past the page's last second, so a full page takes the rest of
        // that second too, however many: a page cut inside a second would skip its rest.
        const QJsonObject last = list.last().toObject();
        QSqlQuery rest = call.db().run(
            MessageColumns + u" AND m.sent_at = ? AND m.id > ? ORDER BY m.id"_s,
            {doctor, patient, last.value(u"datetime"_s).toString(), last.value(u"id"_s).toString().toLongLong()});
        for (const QJsonValue& row : messageRows(call, rest))
            list.append(row);
    }
    // Reversed after the rest was added, as the step above needs the newest message at the end of
    // the list. Older pages already come newest first from the query.
    if (!older) {
        QJsonArray newestFirst;
        for (qsizetype i = list.size() - 1; i >= 0; --i)
            newestFirst.append(list.at(i));
        list = newestFirst;
    }

    markRead(call, doctor, patient);
    return {{u"resultlist"_s, list}};
}

QJsonObject MessageScripts::insert(const ScriptCall& call, qint64 patient, Type type, const QString& body,
                                   qint64 mediaId)
{
    // A message without media gets a typed NULL in media_id rather than 0, so the LEFT JOIN in
    // MessageColumns finds no file for it. The doctor's own messages keep is_read at 0 without
    // counting as unread, because the unread checks here ask for from_doctor = 0.
    const qint64 id = call.db().insert(
        u"INSERT INTO messages(doctor_id, patient_id, from_doctor, type, body, media_id, sent_at, is_read) "
        u"VALUES (?, ?, 1, ?, ?, ?, ?, 0)"_s,
        {call.doctorId(), patient, int(type), body,
         mediaId > 0 ? QVariant(mediaId) : QVariant(QMetaType(QMetaType::LongLong)), call.context().clock.nowText()});
    return {{u"id"_s, QString::number(id)}};
}

QJsonObject MessageScripts::addText(ScriptCall& call)
{
    call.requireDoctorDirection();
    const qint64 patient = ownPatient(call);
    return insert(call, patient, Text, call.requiredText(u"text"_s, u"不能发送空文本"_s), 0);
}

QJsonObject MessageScripts::addMedia(ScriptCall& call, Type type)
{
    call.requireDoctorDirection();
    // The patient is checked before the upload is stored, so a call refused here leaves no file
    // behind. Storing comes before insert(), which needs the new media id.
    const qint64 patient = ownPatient(call);
    const MediaStore::Kind kind = type == Picture ? MediaStore::Kind::Jpeg : MediaStore::Kind::Mp3;
    const MediaStore::Stored stored = call.context().media.store(kind, call.body(), call.doctorId());
    // The body stays empty: for types other than Text, MessageColumns takes the content from the
    // media row.
    QJsonObject reply = insert(call, patient, type, {}, stored.id);
    reply.insert(u"url"_s, call.context().urls.absolute(stored.urlPath));
    return reply;
}

QJsonObject MessageScripts::addVoice(ScriptCall& call)
{
    return addMedia(call, Voice);
}

QJsonObject MessageScripts::addPicture(ScriptCall& call)
{
    return addMedia(call, Picture);
}
