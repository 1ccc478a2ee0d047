#pragma once

#include <QJsonObject>
#include <QString>

class Clock;
class Database;

// What the live channel tells a doctor, written by the change's own transaction (call
// every function here inside Database::transaction): the event commits with the change
// or not at all, whichever process wrote it. Each doctor's events are numbered 1, 2, …
// in commit order (the write lock orders them), so a client can tell it missed some.
// On PostgreSQL the event is also notified, and the notification too is sent at commit.
class LiveEventLog {
public:
    // A patient wrote to the doctor.
    static void message(const Database& db, const Clock& clock, qint64 doctor, qint64 patient);
    // One of the doctor's bookings was made, changed or cancelled.
    static void booking(const Database& db, const Clock& clock, qint64 doctor);
    // A blood-pressure warning of one of the doctor's patients.
    static void warning(const Database& db, const Clock& clock, qint64 doctor);
    // A question or an answer was added under a question tab; every doctor may read them.
    static void question(const Database& db, qint64 tab);
    // Tells the doctor the counts of doctor_notification.php when they differ from the last told.
    static void countsMayHaveChanged(const Database& db, const Clock& clock, qint64 doctor);

    // The doctor's newest event number, 0 when there was none.
    static qint64 newest(const Database& db, qint64 doctor);

    // The PostgreSQL notification channel; its payload is "DOCTOR FRAME".
    static constexpr const char* Channel = "tsr_live";
    // Events kept per doctor: what a client that reconnects may still look for.
    static constexpr int Kept = 256;

private:
    static void record(const Database& db, qint64 doctor, QJsonObject event);
};
