#pragma once

#include <QFuture>
#include <QString>

class QSqlQuery;

class Clock;
class Database;

// Slows down password guessing without locking the doctor out. Failures count per
// (account name, client address): after a few, that pair must wait longer and longer
// before its next attempt is looked at. One address that fails too often in an hour,
// across all names, waits too. A doctor signing in from an address that has not been
// guessing is never held up. The counts live in the database, so a restart or a
// second server process does not reset them. The registration page's "name taken"
// answers are counted per address the same way, so names cannot be listed in bulk.
// A check under way counts as a failure until its outcome is recorded, so a burst of
// parallel guesses gets no more checks than the same guesses one after the other.
// A device that has signed in to the account before (DeviceCookies) is counted on its
// own: only its failures for that name hold it back, never its address's.
class LoginThrottle {
public:
    // Where an attempt comes from: a client address, or a known device.
    struct Origin {
        Origin(QString clientAddress) : key(std::move(clientAddress)) {} // implicit: an address is an origin
        static Origin device(QString id)
        {
            Origin origin(std::move(id));
            origin.isDevice = true;
            return origin;
        }
        QString key;
        bool isDevice = false;
    };

    LoginThrottle(const Database& db, const Clock& clock);

    // Seconds this pair must still wait before its password is checked; 0: go ahead.
    int loginWait(const QString& account, const Origin& origin) const;
    // Reserves one check for the pair and its address, or returns the seconds to wait
    // (nothing reserved then). Every reservation ends with exactly one of the three
    // calls below; one that never ends (a crash) stops counting after ReservationSeconds.
    int reserveLogin(const QString& account, const Origin& origin) const;
    void recordFailure(const QString& account, const Origin& origin) const;
    void recordSuccess(const QString& account, const Origin& origin) const;
    // Ends a reservation whose check did not run (the password helper failed).
    void release(const QString& account, const Origin& origin) const;
    // The result of a reserved check; when it has none (it threw), the reservation
    // ends and the exception goes on.
    template <typename T> T outcomeOf(QFuture<T>& check, const QString& account, const Origin& origin) const
    {
        try {
            return check.result();
        } catch (...) {
            release(account, origin);
            throw;
        }
    }

    // Drops counts that no longer hold anyone back (run at start).
    void forgetOld() const;

    int registrationWait(const QString& address) const;
    void recordNameTaken(const QString& address) const;

    // The refusal shown while waiting, e.g. "密码错误次数过多，请 15 分钟后再试".
    static QString loginRefusal(int seconds);
    static QString registrationRefusal(int seconds);

    static constexpr int FreeFailures = 5;               // per pair, before the first delay
    static constexpr int MaxDelaySeconds = 15 * 60;      // doubling from 1 s up to this
    static constexpr int ForgetAfterSeconds = 24 * 3600; // a pair quiet this long starts over
    static constexpr int AddressFailuresPerHour = 30;
    static constexpr int NamesTakenPerHour = 10;
    static constexpr int ReservationSeconds = 60;

private:
    int windowWait(const QString& scope, const QString& address, int cap) const;
    void countInWindow(const QString& scope, const QString& address) const;
    void reserve(const QString& scope, const QString& address, const QString& account) const;
    void endReservation(const QString& scope, const QString& address, const QString& account) const;
    // Ends the reservations of an attempt: its pair's and, from an address, the address's.
    void endReservations(const QString& account, const Origin& origin) const;
    // Reservations of the row still in force: none once the last is ReservationSeconds old.
    int liveReservations(const QSqlQuery& row, int inFlightColumn) const;

    const Database& m_db;
    const Clock& m_clock;
};
