/*
 * Carries out one simulate or opening command against the store of a data directory and ends. run
 * opens and migrates the store, perform picks the command's method, and that method makes its
 * changes and returns one line of text for stdout. Messages, bookings and warnings also log a live
 * event, while praise and opening only change rows. A failure after the store is open travels as
 * an exception to run, which turns it into a line on stderr and exit code 1.
 */
#include "DemoControl.h"
#include "DemoPictures.h"
#include "PatientWrites.h"
#include "ServerBuildSettings.h"
#include "ToneMp3.h"
#include "core/Clock.h"
#include "core/DataDirectory.h"
#include "core/Database.h"
#include "core/DatabaseError.h"
#include "core/Migrations.h"
#include "core/ServerOptions.h"
#include "core/Settings.h"
#include "live/LiveEventLog.h"
#include "media/MediaStore.h"

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// Takes the id given in the options, else the demo account, else the lowest id. An unknown given
// id yields 0 rather than another doctor, and so does an empty table, where MIN(id) is NULL and
// converts to 0; parties turns 0 into an error.
qint64 doctorFor(const Database& db, const ServerOptions& options)
{
    if (options.doctor > 0)
        return db.exists(u"SELECT 1 FROM doctors WHERE id = ?"_s, {options.doctor}) ? options.doctor : 0;
    const QVariant demo =
        db.scalar(u"SELECT id FROM doctors WHERE account = ?"_s, {QString::fromUtf8(ServerBuildSettings::DemoUser)});
    return demo.isValid() ? demo.toLongLong() : db.scalar(u"SELECT MIN(id) FROM doctors"_s).toLongLong();
}

// The doctor and patient a simulation acts between; throws when either is missing.
qint64 parties(const Database& db, const ServerOptions& options)
{
    const qint64 doctor = doctorFor(db, options);
    if (doctor <= 0)
        throw std::runtime_error("no such doctor (seed the database or pass --doctor)");
    if (!db.exists(u"SELECT 1 FROM patients WHERE id = ?"_s, {options.patient}))
        throw std::runtime_error("no such patient");
    return doctor;
}

} // namespace

int DemoControl::run(const ServerOptions& options)
{
    const DataDirectory directory(options.dataDir);
    QString error;
    std::unique_ptr<Database> db;
    // Each step runs only if the one before it worked, so db stays null on any failure and the one
    // message below covers them all.
    if (directory.prepare(&error)) {
        if (const auto target = DatabaseTarget::choose(options.database, directory.databaseFile(), &error))
            db = Database::open(*target, &error);
    }
    if (!db) {
        std::fprintf(stderr, "tessara-data-server: cannot open the database: %s\n", qPrintable(error));
        return 1;
    }
    try {
        Migrations::apply(*db);
        const Clock clock(options.now);
        const MediaStore media(*db, clock, directory.mediaDirectory());
        const QString done = perform(*db, options, clock, media);
        std::printf("%s\n", done.toUtf8().constData());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tessara-data-server: %s\n", e.what());
        return 1;
    }
}

QString DemoControl::perform(const Database& db, const ServerOptions& options, const Clock& clock,
                             const MediaStore& media)
{
    switch (options.command) {
    case ServerOptions::Command::SimulateMessage:
        return message(db, options, clock, media);
    case ServerOptions::Command::SimulateBooking:
        return booking(db, options, clock);
    case ServerOptions::Command::SimulateWarning:
        return warning(db, options, clock);
    case ServerOptions::Command::SimulatePraise:
        return praise(db, options);
    case ServerOptions::Command::Opening:
        return opening(db, options);
    // Serve is no demo command, so it leaves the switch and gives an empty text. Naming it instead
    // of using a default lets the compiler warn about a new command without a case.
    case ServerOptions::Command::Serve:
        break;
    }
    return {};
}

QString DemoControl::message(const Database& db, const ServerOptions& options, const Clock& clock,
                             const MediaStore& media)
{
    using Kind = ServerOptions::MessageKind;
    const qint64 doctor = parties(db, options);
    // Pictures and recordings differ from one call to the next, so each new bubble is seen to be new.
    const int variant = int(clock.now().toSecsSinceEpoch() % 1000);
    PatientWrites::Type type = PatientWrites::Text;
    // For a text this typed null stays, so no media is linked; the other kinds replace it with the
    // id of media stored before the message that refers to it.
    QVariant mediaId(QMetaType(QMetaType::LongLong));
    if (options.messageKind == Kind::Picture) {
        type = PatientWrites::Picture;
        mediaId = media.store(MediaStore::Kind::Jpeg, DemoPictures::illustration(u"患者照片"_s, variant), 0).id;
    } else if (options.messageKind == Kind::Voice) {
        type = PatientWrites::Voice;
        // variant % 7 picks one of seven tones from 330 to 570 in steps of 40: variant 10 leaves 3
        // and gives 450.
        mediaId = media.store(MediaStore::Kind::Mp3, ToneMp3::encode(330.0 + variant % 7 * 40, 2.0), 0).id;
    }
    const QString body = options.messageKind == Kind::Text ? options.text : QString();
    const qint64 id = PatientWrites::message(db, clock, doctor, options.patient, type, body, mediaId);
    // Follows the order of PatientWrites::Type, which starts at 1: Voice is 3 and reads index 2.
    const QStringList kinds = {u"text"_s, u"picture"_s, u"voice"_s};
    return u"%1 message %2 from patient %3 to doctor %4"_s.arg(kinds[type - 1])
        .arg(id)
        .arg(options.patient)
        .arg(doctor);
}

QString DemoControl::booking(const Database& db, const ServerOptions& options, const Clock& clock)
{
    const qint64 doctor = parties(db, options);
    const QString now = clock.nowText();
    // A free slot later today, else a new half-hour booking starting at the next half hour.
    const QString end = db.dialect().addMinutes(u"s.date || ' ' || s.begin_time"_s, u"s.duration"_s);
    // Finds today's earliest slot that begins after now and has no booking. Times are compared as
    // text, which works as long as both sides are zero-padded yyyy-MM-dd hh:mm:ss; the ':00' adds
    // the seconds begin_time lacks. The end expression holds no placeholders, so the three values
    // bind in the order shown.
    QSqlQuery slot = db.run(uR"(
        SELECT s.id, s.date || ' ' || s.begin_time || ':00', )"_s +
                                end + uR"(, s.price, s.remark
        FROM schedule_slots s
        WHERE s.doctor_id = ? AND s.date = ? AND s.date || ' ' || s.begin_time || ':00' > ?
              AND NOT EXISTS(SELECT 1 FROM bookings b WHERE b.slot_id = s.id)
        ORDER BY s.begin_time LIMIT 1)"_s,
                            {doctor, clock.todayText(), now});
    QVariantList values;
    if (slot.next()) {
        // Both branches fill values in the column order of the INSERT below, and the reply reads
        // the start from index 3.
        values = {doctor, options.patient, slot.value(0), slot.value(1), slot.value(2), slot.value(3), slot.value(4)};
    } else {
        QDateTime start = clock.now();
        // Moves on to the next full or half hour: at 14:10:20 this adds 1800 - 600 - 20 = 1180
        // seconds and gives 14:30:00. Exactly on a half hour it adds the full 30 minutes.
        start = start.addSecs(30 * 60 - (start.time().minute() % 30) * 60 - start.time().second());
        // From 23:30 on, the next half hour is tomorrow's midnight, so the booking starts now
        // instead and keeps today's date.
        if (start.date() != clock.now().date())
            start = clock.now();
        values = {doctor,
                  options.patient,
                  QVariant(QMetaType(QMetaType::LongLong)),
                  Clock::format(start),
                  Clock::format(start.addSecs(30 * 60)),
                  50.0,
                  u"视频问诊"_s};
    }
    qint64 id = 0;
    db.transaction([&] {
        id = db.insert(
            u"INSERT INTO bookings(doctor_id, patient_id, slot_id, start_at, end_at, price, remark, status, symptom, "
            u"created_at) VALUES (?, ?, ?, ?, ?, ?, ?, 1, '', ?)"_s,
            values + QVariantList{now});
        LiveEventLog::booking(db, clock, doctor);
    });
    return u"booking %1 of patient %2 with doctor %3 at %4"_s.arg(id)
        .arg(options.patient)
        .arg(doctor)
        .arg(values[3].toString());
}

QString DemoControl::warning(const Database& db, const ServerOptions& options, const Clock& clock)
{
    const qint64 doctor = parties(db, options);
    qint64 id = 0;
    db.transaction([&] {
        id = db.insert(u"INSERT INTO warnings(doctor_id, patient_id, systolic, diastolic, heart_rate, "
                       u"measured_at, seen) VALUES (?, ?, 165, 102, 88, ?, 0)"_s,
                       {doctor, options.patient, clock.nowText()});
        LiveEventLog::warning(db, clock, doctor);
    });
    return u"warning %1 for patient %2 to doctor %3"_s.arg(id).arg(options.patient).arg(doctor);
}

QString DemoControl::praise(const Database& db, const ServerOptions& options)
{
    // A reader's praise on the post's public page, for watching the column's counts change.
    db.run(u"UPDATE posts SET praise = praise + 1 WHERE id = ?"_s, {options.post});
    // An UPDATE that matches no row is not an error, so an unknown post shows only here, as a
    // missing count.
    const QVariant count = db.scalar(u"SELECT praise FROM posts WHERE id = ?"_s, {options.post});
    if (!count.isValid())
        throw std::runtime_error("no such post");
    return u"post %1 praised, now %2"_s.arg(options.post).arg(count.toLongLong());
}

QString DemoControl::opening(const Database& db, const ServerOptions& options)
{
    const Settings settings(db);
    QStringList done;
    if (options.notice) {
        settings.setValue(u"isload"_s, u"0"_s);
        settings.setValue(u"server_notification"_s, *options.notice);
        done << u"app stopped with a notice"_s;
    }
    // Comes after the notice block, so with both options set the app ends up allowed and the
    // notice cleared.
    if (options.allow) {
        settings.setValue(u"isload"_s, u"1"_s);
        settings.setValue(u"server_notification"_s, {});
        done << u"app allowed"_s;
    }
    if (options.versionAndroid) {
        settings.setValue(u"version_android"_s, *options.versionAndroid);
        done << u"Android version %1"_s.arg(*options.versionAndroid);
    }
    if (options.versionIos) {
        settings.setValue(u"version_ios"_s, *options.versionIos);
        done << u"iOS version %1"_s.arg(*options.versionIos);
    }
    return u"opening: "_s + done.join(u", "_s);
}
