/*
 * Appends numbered events to live_events inside the caller's transaction, and keeps in live_counts
 * the counts each doctor was last told. The public calls build a small JSON object and pass it to
 * one private writer, which numbers, stores, prunes and, on PostgreSQL, announces it. Where an
 * event can move the counts, a counts event may follow it under the next number.
 */
#include "LiveEventLog.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/NotificationCounts.h"

#include <QJsonDocument>

using namespace Qt::Literals::StringLiterals;

namespace {

QString compact(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

void LiveEventLog::message(const Database& db, const Clock& clock, qint64 doctor, qint64 patient)
{
    record(db, doctor, {{u"kind"_s, u"message"_s}, {u"uid"_s, QString::number(patient)}});
    countsMayHaveChanged(db, clock, doctor);
}

void LiveEventLog::booking(const Database& db, const Clock& clock, qint64 doctor)
{
    record(db, doctor, {{u"kind"_s, u"booking"_s}});
    countsMayHaveChanged(db, clock, doctor);
}

void LiveEventLog::warning(const Database& db, const Clock& clock, qint64 doctor)
{
    record(db, doctor, {{u"kind"_s, u"warning"_s}});
    countsMayHaveChanged(db, clock, doctor);
}

void LiveEventLog::question(const Database& db, qint64 tab)
{
    QSqlQuery doctors = db.run(u"SELECT id FROM doctors ORDER BY id"_s);
    while (doctors.next())
        record(db, doctors.value(0).toLongLong(), {{u"kind"_s, u"question"_s}, {u"tabid"_s, QString::number(tab)}});
}

void LiveEventLog::countsMayHaveChanged(const Database& db, const Clock& clock, qint64 doctor)
{
    QJsonObject counts = NotificationCounts::of(db, clock, doctor);
    // Taken before kind and seq are added, so the comparison sees the counts alone. QJsonObject
    // keeps its keys sorted, so equal counts give equal text. A doctor without a row yields an
    // empty string, which differs, and so is told.
    const QString text = compact(counts);
    if (db.scalar(u"SELECT counts FROM live_counts WHERE doctor_id = ?"_s, {doctor}).toString() == text)
        return;
    db.run(u"INSERT INTO live_counts(doctor_id, counts) VALUES (?, ?) "
           u"ON CONFLICT(doctor_id) DO UPDATE SET counts = excluded.counts"_s,
           {doctor, text});
    counts.insert(u"kind"_s, u"counts"_s);
    record(db, doctor, counts);
}

qint64 LiveEventLog::newest(const Database& db, qint64 doctor)
{
    // MAX over no rows is NULL and reads as 0, so the first event gets number 1.
    return db.scalar(u"SELECT MAX(seq) FROM live_events WHERE doctor_id = ?"_s, {doctor}).toLongLong();
}

void LiveEventLog::record(const Database& db, qint64 doctor, QJsonObject event)
{
    const qint64 seq = newest(db, doctor) + 1;
    event.insert(u"seq"_s, seq);
    const QString frame = compact(event);
    // The pruning below keeps the newest Kept rows: at seq 320 it deletes up to 64 and leaves 65
    // to 320. The newest row stays, so the numbering goes on from it.
    db.run(u"INSERT INTO live_events(doctor_id, seq, frame) VALUES (?, ?, ?)"_s, {doctor, seq, frame});
    // Now and then, not on every event: the old rows go in one statement.
    if (seq % 64 == 0)
        db.run(u"DELETE FROM live_events WHERE doctor_id = ? AND seq <= ?"_s, {doctor, seq - Kept});
    // Called as a function because NOTIFY itself takes no bound values. LiveFeed::notified splits
    // the payload at its first space.
    if (db.dialect().isPostgres())
        db.run(u"SELECT pg_notify(?, ?)"_s, {QString::fromLatin1(Channel), QString::number(doctor) + u' ' + frame});
}
