#include "DemoControl.h"
#include "ServerBuildSettings.h"
#include "core/Clock.h"
#include "core/DataDirectory.h"
#include "core/Database.h"
#include "core/DatabaseError.h"
#include "core/Migrations.h"
#include "core/ServerOptions.h"
#include "core/Settings.h"

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

class Control
{
public:
    Control(const Database &db, const ServerOptions &options)
        : m_db(db), m_options(options), m_clock(options.now)
    {
    }

    QString run() const
    {
        switch (m_options.command) {
        case ServerOptions::Command::SimulateMessage: return message();
        case ServerOptions::Command::SimulateBooking: return booking();
        case ServerOptions::Command::SimulateWarning: return warning();
        case ServerOptions::Command::Opening: return opening();
        case ServerOptions::Command::Serve: break;
        }
        return {};
    }

private:
    qint64 doctor() const
    {
        if (m_options.doctor > 0)
            return m_db.exists(u"SELECT 1 FROM doctors WHERE id = ?"_s, {m_options.doctor}) ? m_options.doctor : 0;
        const QVariant demo = m_db.scalar(u"SELECT id FROM doctors WHERE account = ?"_s,
                                          {QString::fromUtf8(ServerBuildSettings::DemoUser)});
        return demo.isValid() ? demo.toLongLong() : m_db.scalar(u"SELECT MIN(id) FROM doctors"_s).toLongLong();
    }

    void requireParties(qint64 doctorId) const
    {
        if (doctorId <= 0)
            throw std::runtime_error("no such doctor (seed the database or pass --doctor)");
        if (!m_db.exists(u"SELECT 1 FROM patients WHERE id = ?"_s, {m_options.patient}))
            throw std::runtime_error("no such patient");
    }

    QString message() const
    {
        const qint64 doctorId = doctor();
        requireParties(doctorId);
        const qint64 id = m_db.insert(
            u"INSERT INTO messages(doctor_id, patient_id, from_doctor, type, body, sent_at, is_read) "
            u"VALUES (?, ?, 0, 1, ?, ?, 0)"_s,
            {doctorId, m_options.patient, m_options.text, m_clock.nowText()});
        return u"message %1 from patient %2 to doctor %3"_s.arg(id).arg(m_options.patient).arg(doctorId);
    }

    QString booking() const
    {
        const qint64 doctorId = doctor();
        requireParties(doctorId);
        const QString now = m_clock.nowText();
        // A free slot later today, else a new half-hour booking starting soon.
        QSqlQuery slot = m_db.run(uR"(
            SELECT s.id, s.date || ' ' || s.begin_time || ':00',
                   datetime(s.date || ' ' || s.begin_time, '+' || s.duration || ' minutes'), s.price, s.remark
            FROM schedule_slots s
            WHERE s.doctor_id = ? AND s.date = ? AND s.date || ' ' || s.begin_time || ':00' > ?
                  AND NOT EXISTS(SELECT 1 FROM bookings b WHERE b.slot_id = s.id)
            ORDER BY s.begin_time LIMIT 1)"_s,
                                  {doctorId, m_clock.todayText(), now});
        QVariantList values;
        if (slot.next()) {
            values = {doctorId, m_options.patient, slot.value(0), slot.value(1), slot.value(2), slot.value(3),
                      slot.value(4)};
        } else {
            QDateTime start = m_clock.now();
            start = start.addSecs(30 * 60 - (start.time().minute() % 30) * 60 - start.time().second());
            if (start.date() != m_clock.now().date())
                start = m_clock.now();
            values = {doctorId, m_options.patient, QVariant(QMetaType(QMetaType::LongLong)), Clock::format(start),
                      Clock::format(start.addSecs(30 * 60)), 50.0, u"视频问诊"_s};
        }
        const qint64 id = m_db.insert(
            u"INSERT INTO bookings(doctor_id, patient_id, slot_id, start_at, end_at, price, remark, status, symptom, "
            u"created_at) VALUES (?, ?, ?, ?, ?, ?, ?, 1, '', ?)"_s,
            values + QVariantList{now});
        return u"booking %1 of patient %2 with doctor %3 at %4"_s.arg(id).arg(m_options.patient).arg(doctorId).arg(
            values[3].toString());
    }

    QString warning() const
    {
        const qint64 doctorId = doctor();
        requireParties(doctorId);
        const qint64 id = m_db.insert(
            u"INSERT INTO warnings(doctor_id, patient_id, systolic, diastolic, heart_rate, measured_at, seen) "
            u"VALUES (?, ?, 165, 102, 88, ?, 0)"_s,
            {doctorId, m_options.patient, m_clock.nowText()});
        return u"warning %1 for patient %2 to doctor %3"_s.arg(id).arg(m_options.patient).arg(doctorId);
    }

    QString opening() const
    {
        const Settings settings(m_db);
        QStringList done;
        if (m_options.notice) {
            settings.setValue(u"isload"_s, u"0"_s);
            settings.setValue(u"server_notification"_s, *m_options.notice);
            done << u"app stopped with notice"_s;
        }
        if (m_options.allow) {
            settings.setValue(u"isload"_s, u"1"_s);
            settings.setValue(u"server_notification"_s, {});
            done << u"app allowed"_s;
        }
        if (m_options.versionAndroid) {
            settings.setValue(u"version_android"_s, *m_options.versionAndroid);
            done << u"android version %1"_s.arg(*m_options.versionAndroid);
        }
        if (m_options.versionIos) {
            settings.setValue(u"version_ios"_s, *m_options.versionIos);
            done << u"ios version %1"_s.arg(*m_options.versionIos);
        }
        return u"opening: "_s + done.join(u", "_s);
    }

    const Database &m_db;
    const ServerOptions &m_options;
    Clock m_clock;
};

} // namespace

int DemoControl::run(const ServerOptions &options)
{
    const DataDirectory directory(options.dataDir);
    QString error;
    std::unique_ptr<Database> db;
    if (directory.prepare(&error))
        db = Database::open(directory.databaseFile(), &error);
    if (!db) {
        std::fprintf(stderr, "tessara-data-server: cannot open the database: %s\n", qPrintable(error));
        return 1;
    }
    try {
        Migrations::apply(*db);
        const QString done = Control(*db, options).run();
        std::printf("%s\n", done.toUtf8().constData());
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "tessara-data-server: %s\n", e.what());
        return 1;
    }
}
