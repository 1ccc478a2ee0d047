#pragma once

#include "DemoTime.h"

#include <QList>

class Clock;
class Database;
class MediaStore;

// --seed: fills an empty database with the demo clinic: the demo doctor (account
// and password are build settings), ten patients, followers, schedule slots and
// bookings around today, and blood-pressure warnings. The consultations, the
// question square and the column come from DemoContentSeeder.
class DemoSeeder {
public:
    DemoSeeder(const Database& db, const Clock& clock, const MediaStore& media);

    // False when the database already holds doctors (nothing is changed then).
    bool seedIfEmpty() const;

private:
    qint64 seedDoctor() const;
    QList<qint64> seedPatients() const;
    void seedFollowers(qint64 doctor, const QList<qint64>& patients) const;
    void seedSchedule(qint64 doctor, const QList<qint64>& patients) const;
    void seedWarnings(qint64 doctor, const QList<qint64>& patients) const;
    qint64 addSlot(qint64 doctor, int day, const QString& time, int duration, double price,
                   const QString& remark) const;
    struct Booking {
        qint64 patient = 0;
        int createdDaysAgo = 0;
        int status = 1;
        QString symptom;
        int pictures = 0;
        int portraitAt = -1; // the one picture taller than wide, if any
    };
    // Books a slot: the booking takes the slot's time and fee.
    qint64 book(qint64 doctor, qint64 slot, const Booking& booking) const;
    qint64 addBooking(qint64 doctor, qint64 slot, const QString& start, const QString& end, double price,
                      const QString& remark, const Booking& booking) const;

    const Database& m_db;
    const Clock& m_clock;
    const MediaStore& m_media;
    DemoTime m_time;
};
