/*
 * Keeps failure counts and running checks as rows of the throttle table and turns them into
 * seconds to wait. An attempt starts with reserveLogin, which asks loginWait and reserves only
 * when the answer is 0; recordFailure, recordSuccess or release then ends that reservation. Pair
 * rows delay by doubling, while address and registration rows fill a window of one hour. Times are
 * stored and compared as text, so the SQL relies on Clock::format sorting in time order.
 */
#include "LoginThrottle.h"
#include "Clock.h"
#include "Database.h"

#include <QSqlQuery>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The scope is part of the row's key, so a device id and an address with the same text never share
// a count.
const QString PairScope = u"login"_s;
const QString DeviceScope = u"device"_s; // pairs of a name and a known device
const QString AddressScope = u"address"_s;
const QString RegistrationScope = u"register"_s;
constexpr int WindowSeconds = 3600;

// Five failures give 1 s, six give 2 s, fourteen 512 s; fifteen would give 1024 s and is held at
// 900.
int delayAfter(int failures)
{
    if (failures < LoginThrottle::FreeFailures)
        return 0;
    // Capped before the shift, which would overflow an int once the count grew large enough.
    const int doublings = std::min(failures - LoginThrottle::FreeFailures, 20);
    return std::min(1 << doublings, LoginThrottle::MaxDelaySeconds);
}

QString duration(int seconds)
{
    if (seconds < 60)
        return u"%1 秒"_s.arg(seconds);
    // Rounded up, so the text never promises less than the real wait: 61 s reads as 2 minutes, 900
    // s as 15.
    return u"%1 分钟"_s.arg((seconds + 59) / 60);
}

const QString& pairScope(const LoginThrottle::Origin& origin)
{
    return origin.isDevice ? DeviceScope : PairScope;
}

} // namespace

LoginThrottle::LoginThrottle(const Database& db, const Clock& clock) : m_db(db), m_clock(clock) {}

// For a pair with six failures, the last 1 s ago, the wait is 2 - 1 = 1 s. With a seventh check
// under way it is the full 4 s.
int LoginThrottle::loginWait(const QString& account, const Origin& origin) const
{
    const QDateTime now = m_clock.now();
    QSqlQuery pair = m_db.run(u"SELECT failures, last_failure, in_flight, reserved_at FROM throttle "
                              u"WHERE scope = ? AND address = ? AND account = ?"_s,
                              {pairScope(origin), origin.key, account});
    int wait = 0;
    if (pair.next()) {
        const std::optional<QDateTime> last = Clock::parse(pair.value(1).toString());
        const bool recent = last && last->secsTo(now) < ForgetAfterSeconds;
        const int failures = recent ? pair.value(0).toInt() : 0;
        // Column 2 is in_flight and reserved_at must follow it, since liveReservations reads the
        // next column too.
        const int inFlight = liveReservations(pair, 2);
        // A check under way fails, if it does, from now on: its delay runs from now.
        const qint64 since = inFlight > 0 || !recent ? 0 : last->secsTo(now);
        wait = int(std::max<qint64>(0, delayAfter(failures + inFlight) - since));
    }
    if (origin.isDevice)
        return wait;
    return std::max(wait, windowWait(AddressScope, origin.key, AddressFailuresPerHour));
}

int LoginThrottle::reserveLogin(const QString& account, const Origin& origin) const
{
    int wait = 0;
    // Under the store's write lock: every process and thread sees the others' reservations.
    m_db.transaction([&] {
        // Asked inside the transaction, so no other attempt can reserve between this answer and
        // the reservation below.
        wait = loginWait(account, origin);
        if (wait > 0)
            return;
        reserve(pairScope(origin), origin.key, account);
        if (!origin.isDevice)
            reserve(AddressScope, origin.key, {});
    });
    return wait;
}

void LoginThrottle::recordFailure(const QString& account, const Origin& origin) const
{
    const QDateTime now = m_clock.now();
    m_db.transaction([&] {
        // The reservation turns into a counted failure within one transaction, so no other attempt
        // sees the pair with neither. An empty last_failure, left by reserve, sorts before the
        // cutoff and makes this failure the first.
        endReservations(account, origin);
        m_db.run(u"INSERT INTO throttle(scope, address, account, failures, window_start, last_failure) "
                 u"VALUES (?, ?, ?, 1, ?, ?) ON CONFLICT(scope, address, account) DO UPDATE SET "
                 u"failures = CASE WHEN throttle.last_failure <= ? THEN 1 ELSE throttle.failures + 1 END, "
                 u"last_failure = excluded.last_failure"_s,
                 {pairScope(origin), origin.key, account, Clock::format(now), Clock::format(now),
                  Clock::format(now.addSecs(-ForgetAfterSeconds))});
        if (!origin.isDevice)
            countInWindow(AddressScope, origin.key);
    });
}

void LoginThrottle::recordSuccess(const QString& account, const Origin& origin) const
{
    // Only the pair starts over: a guesser who owns one account cannot clear the address.
    m_db.transaction([&] {
        // Must come before the DELETE, which looks at in_flight. A row with other checks still
        // under way stays, or their reservations would be lost.
        endReservations(account, origin);
        m_db.run(
            u"UPDATE throttle SET failures = 0, last_failure = '' WHERE scope = ? AND address = ? AND account = ?"_s,
            {pairScope(origin), origin.key, account});
        m_db.run(u"DELETE FROM throttle WHERE scope = ? AND address = ? AND account = ? AND in_flight = 0"_s,
                 {pairScope(origin), origin.key, account});
    });
}

void LoginThrottle::release(const QString& account, const Origin& origin) const
{
    m_db.transaction([&] { endReservations(account, origin); });
}

void LoginThrottle::forgetOld() const
{
    // A day is longer than the one-hour window, so address and registration counts this old have
    // run out as well.
    m_db.run(u"DELETE FROM throttle WHERE last_failure < ?"_s,
             {Clock::format(m_clock.now().addSecs(-ForgetAfterSeconds))});
}

int LoginThrottle::registrationWait(const QString& address) const
{
    return windowWait(RegistrationScope, address, NamesTakenPerHour);
}

void LoginThrottle::recordNameTaken(const QString& address) const
{
    countInWindow(RegistrationScope, address);
}

QString LoginThrottle::loginRefusal(int seconds)
{
    return u"密码错误次数过多，请 %1后再试"_s.arg(duration(seconds));
}

QString LoginThrottle::registrationRefusal(int seconds)
{
    return u"尝试次数过多，请 %1后再试"_s.arg(duration(seconds));
}

// The window is fixed from its first entry, not sliding: with 30 failures and a start 3000 s ago,
// 600 s are left. Once it is over, the stored failures count as 0 even though the row still holds
// them.
int LoginThrottle::windowWait(const QString& scope, const QString& address, int cap) const
{
    const QDateTime now = m_clock.now();
    QSqlQuery row = m_db.run(u"SELECT failures, window_start, in_flight, reserved_at FROM throttle "
                             u"WHERE scope = ? AND address = ? AND account = ''"_s,
                             {scope, address});
    if (!row.next())
        return 0;
    const std::optional<QDateTime> start = Clock::parse(row.value(1).toString());
    const qint64 left = start ? WindowSeconds - start->secsTo(now) : 0;
    const int failures = left > 0 ? row.value(0).toInt() : 0;
    if (failures >= cap)
        return int(left);
    // The checks under way would fill the window: ask again once they are done.
    return failures + liveReservations(row, 2) >= cap ? 1 : 0;
}

// Both CASEs see the row as it was before the update, so the count and the start of the window are
// reset together or not at all.
void LoginThrottle::countInWindow(const QString& scope, const QString& address) const
{
    const QDateTime now = m_clock.now();
    const QString windowOver = Clock::format(now.addSecs(-WindowSeconds));
    m_db.run(u"INSERT INTO throttle(scope, address, account, failures, window_start, last_failure) "
             u"VALUES (?, ?, '', 1, ?, ?) ON CONFLICT(scope, address, account) DO UPDATE SET "
             u"failures = CASE WHEN throttle.window_start <= ? THEN 1 ELSE throttle.failures + 1 END, "
             u"window_start = CASE WHEN throttle.window_start <= ? THEN excluded.window_start "
             u"ELSE throttle.window_start END, last_failure = excluded.last_failure"_s,
             {scope, address, Clock::format(now), Clock::format(now), windowOver, windowOver});
}

// A new row has no failures yet, only one check under way. When the last reservation is
// ReservationSeconds old, the count restarts at 1 and drops those that never ended. All
// reservations of a row share one reserved_at, so each new one keeps the older ones alive too.
void LoginThrottle::reserve(const QString& scope, const QString& address, const QString& account) const
{
    const QDateTime now = m_clock.now();
    m_db.run(u"INSERT INTO throttle(scope, address, account, failures, window_start, last_failure, in_flight, "
             u"reserved_at) VALUES (?, ?, ?, 0, ?, '', 1, ?) ON CONFLICT(scope, address, account) DO UPDATE SET "
             u"in_flight = CASE WHEN throttle.reserved_at <= ? THEN 1 ELSE throttle.in_flight + 1 END, "
             u"reserved_at = excluded.reserved_at"_s,
             {scope, address, account, Clock::format(now), Clock::format(now),
              Clock::format(now.addSecs(-ReservationSeconds))});
}

void LoginThrottle::endReservation(const QString& scope, const QString& address, const QString& account) const
{
    // Stops at 0, because a slow check may end after reserve has already restarted the count
    // without it.
    m_db.run(u"UPDATE throttle SET in_flight = CASE WHEN in_flight > 0 THEN in_flight - 1 ELSE 0 END "
             u"WHERE scope = ? AND address = ? AND account = ?"_s,
             {scope, address, account});
}

// Must mirror what reserveLogin reserved, or a count would stay too high until it expires.
void LoginThrottle::endReservations(const QString& account, const Origin& origin) const
{
    endReservation(pairScope(origin), origin.key, account);
    if (!origin.isDevice)
        endReservation(AddressScope, origin.key, {});
}

int LoginThrottle::liveReservations(const QSqlQuery& row, int inFlightColumn) const
{
    const std::optional<QDateTime> reserved = Clock::parse(row.value(inFlightColumn + 1).toString());
    // The same limit as in reserve: at exactly 60 s a reservation is over in both places.
    if (!reserved || reserved->secsTo(m_clock.now()) >= ReservationSeconds)
        return 0;
    return row.value(inFlightColumn).toInt();
}
