/*
 * Fills an empty database with a doctor, patients, followers, slots, bookings and warnings, all
 * inside one transaction. seedIfEmpty creates the doctor and the patients first, since the later
 * steps need their ids, and passes these on to the other methods and to DemoContentSeeder. Dates
 * come from m_time, so they lie around the moment of seeding. addSlot publishes a slot, and book
 * turns it into a booking through addBooking, which also serves bookings without a slot.
 */
#include "DemoSeeder.h"
#include "DemoContentSeeder.h"
#include "DemoPictures.h"
#include "ServerBuildSettings.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/DoctorAccounts.h"
#include "core/PasswordHasher.h"
#include "media/MediaStore.h"

using namespace Qt::Literals::StringLiterals;

namespace {

struct PatientFacts {
    QString name;
    QString gender;
    QString birthDate;
};

// The order matters: seedPatients returns the ids in it, and the follower, schedule and warning
// steps pick patients by index. Reordering gives symptoms to other people, and with fewer than
// eight entries patients[7] would be out of range.
const QList<PatientFacts>& patientFacts()
{
    static const QList<PatientFacts> facts = {
        {u"王小梅"_s, u"女"_s, u"1968-03-12"_s}, {u"李建国"_s, u"男"_s, u"1955-07-30"_s},
        {u"张伟"_s, u"男"_s, u"1980-11-02"_s},   {u"刘芳"_s, u"女"_s, u"1972-05-18"_s},
        {u"陈静"_s, u"女"_s, u"1990-09-09"_s},   {u"杨磊"_s, u"男"_s, u"1965-01-25"_s},
        {u"赵敏"_s, u"女"_s, u"1983-12-14"_s},   {u"黄晓明"_s, u"男"_s, u"1958-04-06"_s},
        {u"周婷"_s, u"女"_s, u"1995-06-21"_s},   {u"吴刚"_s, u"男"_s, u"1949-10-01"_s},
    };
    return facts;
}

// A null that keeps its integer type, for a booking without a slot; a plain 0 would be stored as a
// slot id.
QVariant nullId()
{
    return QVariant(QMetaType(QMetaType::LongLong));
}

} // namespace

DemoSeeder::DemoSeeder(const Database& db, const Clock& clock, const MediaStore& media)
    : m_db(db), m_clock(clock), m_media(media), m_time(clock)
{
}

bool DemoSeeder::seedIfEmpty() const
{
    bool seeded = false;
    m_db.transaction([&] {
        // Checked under the write lock: two servers starting with --seed seed once.
        if (m_db.exists(u"SELECT 1 FROM doctors"_s))
            return;
        seeded = true;
        const qint64 doctor = seedDoctor();
        const QList<qint64> patients = seedPatients();
        seedFollowers(doctor, patients);
        seedSchedule(doctor, patients);
        seedWarnings(doctor, patients);
        DemoContentSeeder(m_db, m_clock, m_media).seed(doctor, patients);
    });
    return seeded;
}

qint64 DemoSeeder::seedDoctor() const
{
    const qint64 doctor = DoctorAccounts(m_db, m_clock)
                              .create(QString::fromUtf8(ServerBuildSettings::DemoUser),
                                      PasswordHasher::hash(QString::fromUtf8(ServerBuildSettings::DemoPassword)),
                                      {u"林思远"_s, u"主任医师"_s, u"青禾市第一人民医院"_s, u"心血管内科"_s});
    // Storing the photo takes the doctor's id, so the doctor is created without one and updated
    // afterwards.
    const MediaStore::Stored photo =
        m_media.store(MediaStore::Kind::Jpeg, DemoPictures::portrait(u"林思远"_s, 205), doctor);
    m_db.run(u"UPDATE doctors SET photo_media_id = ?, score = 96.5 WHERE id = ?"_s, {photo.id, doctor});
    return doctor;
}

QList<qint64> DemoSeeder::seedPatients() const
{
    QList<qint64> ids;
    int hue = 10;
    for (const PatientFacts& facts : patientFacts()) {
        const MediaStore::Stored photo =
            m_media.store(MediaStore::Kind::Jpeg, DemoPictures::avatar(facts.name, hue), 0);
        ids.append(m_db.insert(
            u"INSERT INTO patients(name, gender, birth_date, photo_media_id, created_at) VALUES (?, ?, ?, ?, ?)"_s,
            {facts.name, facts.gender, facts.birthDate, photo.id, m_time.minutesAgo(60 * 24 * 90)}));
        // Ten patients in steps of 36 go once round the colour circle, from 10 and 46 up to 334,
        // so no two avatars share a hue.
        hue = (hue + 36) % 360;
    }
    return ids;
}

void DemoSeeder::seedFollowers(qint64 doctor, const QList<qint64>& patients) const
{
    // The first eight patients follow, since 60 days ago for the first and 25 (60 - 7 * 5) for the
    // eighth, which is after their creation 90 days ago.
    for (int i = 0; i < 8; ++i)
        m_db.run(u"INSERT INTO followers(doctor_id, patient_id, since) VALUES (?, ?, ?)"_s,
                 {doctor, patients[i], m_time.minutesAgo(60 * 24 * (60 - i * 5))});
}

// time must be zero-padded hh:mm, because book appends ':00' to it to build a full timestamp. day
// counts from today and is negative for the past.
qint64 DemoSeeder::addSlot(qint64 doctor, int day, const QString& time, int duration, double price,
                           const QString& remark) const
{
    return m_db.insert(u"INSERT INTO schedule_slots(doctor_id, date, begin_time, duration, price, remark, created_at) "
                       u"VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                       {doctor, m_time.date(day), time, duration, price, remark, m_time.minutesAgo(60 * 24 * 7)});
}

qint64 DemoSeeder::addBooking(qint64 doctor, qint64 slot, const QString& start, const QString& end, double price,
                              const QString& remark, const Booking& booking) const
{
    // A slot of 0 becomes NULL. A booking made today goes through earlierToday so that it cannot
    // slip into yesterday; older ones count whole days plus 30 minutes, so 2 days gives 2910
    // minutes.
    const qint64 id = m_db.insert(
        u"INSERT INTO bookings(doctor_id, patient_id, slot_id, start_at, end_at, price, remark, status, symptom, "
        u"created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
        {doctor, booking.patient, slot > 0 ? QVariant(slot) : nullId(), start, end, price, remark, booking.status,
         booking.symptom,
         booking.createdDaysAgo == 0 ? m_time.earlierToday(30)
                                     : m_time.minutesAgo(60 * 24 * booking.createdDaysAgo + 30)});
    for (int i = 0; i < booking.pictures; ++i) {
        // portraitAt counts from 0 like position, while the caption counts from 1. The default of
        // -1 matches no picture, so all stay landscape.
        const QSize size = i == booking.portraitAt ? QSize(360, 480) : QSize(480, 360);
        const MediaStore::Stored picture = m_media.store(
            MediaStore::Kind::Jpeg, DemoPictures::illustration(u"检查单 %1"_s.arg(i + 1), int(id) * 3 + i, size), 0);
        m_db.run(u"INSERT INTO booking_pictures(booking_id, media_id, position) VALUES (?, ?, ?)"_s,
                 {id, picture.id, i});
    }
    return id;
}

// Reads the slot back instead of taking its values from the caller, so start, end, price and
// remark agree with it: 09:00 with a duration of 30 ends at 09:30:00. The slot must exist, as one
// just returned by addSlot does.
qint64 DemoSeeder::book(qint64 doctor, qint64 slot, const Booking& booking) const
{
    const QString end = m_db.dialect().addMinutes(u"date || ' ' || begin_time"_s, u"duration"_s);
    QSqlQuery row = m_db.run(u"SELECT date || ' ' || begin_time || ':00', "_s + end +
                                 u", price, remark FROM schedule_slots WHERE id = ?"_s,
                             {slot});
    row.next();
    return addBooking(doctor, slot, row.value(0).toString(), row.value(1).toString(), row.value(2).toDouble(),
                      row.value(3).toString(), booking);
}

void DemoSeeder::seedSchedule(qint64 doctor, const QList<qint64>& patients) const
{
    // Each Booking below gives patient, days since it was made, status and symptom, then
    // optionally the picture count and the portrait index. Status 2 goes with past days, 1 with
    // today and later. The first one was made five days ago and has one picture.
    const QString video = u"视频问诊"_s;
    // Earlier days: consultations already carried out.
    book(doctor, addSlot(doctor, -2, u"09:00"_s, 30, 50, video),
         {patients[1], 5, 2, u"近一周晨起头晕，血压 150/95 左右，服用氨氯地平。"_s, 1});
    book(doctor, addSlot(doctor, -2, u"10:00"_s, 30, 50, video),
         {patients[2], 4, 2, u"体检发现血脂偏高，想咨询是否需要用药。"_s});
    book(doctor, addSlot(doctor, -1, u"14:00"_s, 30, 80, u"复诊"_s),
         {patients[0], 3, 2, u"复诊，血压控制情况汇报。"_s});

    // Today: three untreated bookings (two of them made today) and two free slots.
    book(doctor, addSlot(doctor, 0, u"09:00"_s, 30, 50, video),
         {patients[3], 1, 1, u"活动后胸闷气短，持续约十分钟，休息后缓解。"_s, 2});
    // Left free, like 16:00 below: DemoControl::booking takes the earliest of them that still lies
    // ahead.
    addSlot(doctor, 0, u"10:00"_s, 30, 50, video);
    book(doctor, addSlot(doctor, 0, u"14:00"_s, 30, 80, u"复诊"_s),
         {patients[0], 0, 1, u"最近夜里心慌，想调整用药。"_s, 1});
    book(doctor, addSlot(doctor, 0, u"15:00"_s, 30, 50, video),
         {patients[4], 0, 1, u"孕前检查，心电图提示窦性心律不齐。"_s});
    addSlot(doctor, 0, u"16:00"_s, 30, 50, video);

    // The coming days.
    book(doctor, addSlot(doctor, 1, u"09:00"_s, 30, 50, video), {patients[5], 0, 1, u"高血压十年，最近药效变差。"_s});
    addSlot(doctor, 1, u"09:30"_s, 30, 50, video);
    addSlot(doctor, 1, u"10:00"_s, 30, 50, video);
    book(doctor, addSlot(doctor, 3, u"14:00"_s, 30, 60, video),
         {patients[6], 1, 1, u"家族有冠心病史，想做风险评估。"_s});
    addSlot(doctor, 3, u"14:30"_s, 30, 60, video);

    // A booking arranged by phone, outside the published slots.
    addBooking(doctor, 0, m_time.on(2, u"11:00"_s), m_time.on(2, u"11:30"_s), 100, u"电话预约"_s,
               {patients[7], 2, 1, u"心脏支架术后半年复查。"_s});
    // Many pictures, one of them taller than wide, for the symptom strip.
    // Its slot comes last so that the ids of the others stay as they were, and its
    // patient already has a booking, so the consultations keep one without any.
    book(doctor, addSlot(doctor, 1, u"10:30"_s, 30, 50, video),
         {patients[5], 1, 1, u"双手皮疹伴瘙痒三天，按部位拍了多张照片，最后一张是化验单。"_s, 8, 7});
    // Of the bookings made here this reaches only today's 14:00 one; the same patient's visit
    // yesterday has status 2.
    m_db.run(u"UPDATE bookings SET memo = ? WHERE patient_id = ? AND status = 1"_s,
             {u"既往高血压病史，注意询问夜间症状与服药依从性。"_s, patients[0]});
}

void DemoSeeder::seedWarnings(qint64 doctor, const QList<qint64>& patients) const
{
    struct Reading {
        qint64 patient;
        int systolic;
        int diastolic;
        int heartRate;
        qint64 minutesAgo;
        bool seen;
    };
    // The patient with two readings has an older one already seen and a higher one, 26 hours old,
    // still unseen.
    const QList<Reading> readings = {
        {patients[1], 150, 95, 82, 60 * 24 * 3, true},
        {patients[1], 168, 105, 90, 60 * 26, false},
        {patients[5], 158, 98, 76, 90, false},
    };
    for (const Reading& r : readings)
        m_db.run(
            u"INSERT INTO warnings(doctor_id, patient_id, systolic, diastolic, heart_rate, measured_at, seen) "
            u"VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
            {doctor, r.patient, r.systolic, r.diastolic, r.heartRate, m_time.minutesAgo(r.minutesAgo), r.seen ? 1 : 0});
}
