/*
 * Turns failed sign-ins and refused registrations into waiting times, using counter rows in the
 * throttle table. loginWait() is asked before a password check, and recordFailure() or
 * recordSuccess() then stores the outcome; registrationWait() and recordNameTaken() pair up the
 * same way. A pair's delay runs from its last failure, while an address counter covers an hour
 * that starts with its first one. Times are compared as text in SQL, so Clock::format() must give
 * strings that sort in time order.
 */
#include "LoginThrottle.h"
#include "Clock.h"
#include "Database.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString PairScope = u"login"_s;
const QString AddressScope = u"address"_s;
const QString RegistrationScope = u"register"_s;
constexpr int WindowSeconds = 3600;

// Five failures give 1 << 0 = 1 s, ten give 32 s, and fifteen give 1024 s, cut to 900. Capping the
// exponent at 20 keeps the shift within int however large the count grows.
int delayAfter(int failures)
{
    if (failures < LoginThrottle::FreeFailures)
        return 0;
    const int doublings = std::min(failures - LoginThrottle::FreeFailures, 20);
    return std::min(1 << doublings, LoginThrottle::MaxDelaySeconds);
}

QString duration(int seconds)
{
    // Minutes round up, so the text does not promise too short a wait: 61 s becomes 2 minutes, 900
    // s stays 15.
    if (seconds < 60)
        return u"%1 秒"_s.arg(seconds);
    return u"%1 分钟"_s.arg((seconds + 59) / 60);
}

} // namespace

LoginThrottle::LoginThrottle(const Database& db, const Clock& clock) : m_db(db), m_clock(clock) {}

int LoginThrottle::loginWait(const QString& account, const QString& address) const
{
    const QDateTime now = m_clock.now();
    // Strictly newer than the cutoff, the complement of the <= in recordFailure(): a row exactly a
    // day old is forgotten in both.
    QSqlQuery pair = m_db.run(u"SELECT failures, last_failure FROM throttle WHERE scope = ? AND address = ? AND "
                              u"account = ? AND last_failure > ?"_s,
                              {PairScope, address, account, Clock::format(now.addSecs(-ForgetAfterSeconds))});
    int wait = 0;
    if (pair.next()) {
        const std::optional<QDateTime> last = Clock::parse(pair.value(1).toString());
        // An unreadable time counts as no time passed, so the full delay applies.
        const qint64 since = last ? last->secsTo(now) : 0;
        wait = int(std::max<qint64>(0, delayAfter(pair.value(0).toInt()) - since));
    }
    return std::max(wait, windowWait(AddressScope, address, AddressFailuresPerHour));
}

void LoginThrottle::recordFailure(const QString& account, const QString& address) const
{
    const QDateTime now = m_clock.now();
    // A single statement inserts or adds, so no count is lost between a read and a write.
    m_db.run(u"INSERT INTO throttle(scope, address, account, failures, window_start, last_failure) "
             u"VALUES (?, ?, ?, 1, ?, ?) ON CONFLICT(scope, address, account) DO UPDATE SET "
             u"failures = CASE WHEN throttle.last_failure <= ? THEN 1 ELSE throttle.failures + 1 END, "
             u"last_failure = excluded.last_failure"_s,
             {PairScope, address, account, Clock::format(now), Clock::format(now),
              Clock::format(now.addSecs(-ForgetAfterSeconds))});
    countInWindow(AddressScope, address);
}

void LoginThrottle::recordSuccess(const QString& account, const QString& address) const
{
    // Only the pair starts over: a guesser who owns one account cannot clear the address.
    m_db.run(u"DELETE FROM throttle WHERE scope = ? AND address = ? AND account = ?"_s, {PairScope, address, account});
}

void LoginThrottle::forgetOld() const
{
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

int LoginThrottle::windowWait(const QString& scope, const QString& address, int cap) const
{
    const QDateTime now = m_clock.now();
    QSqlQuery row =
        m_db.run(u"SELECT failures, window_start FROM throttle WHERE scope = ? AND address = ? AND account = ''"_s,
                 {scope, address});
    // Once the cap is reached, the wait lasts until the hour is over: a window begun 1200 s ago
    // leaves 2400 s. An ended window gives a negative value, which becomes 0, so its old count
    // holds nobody back.
    if (!row.next() || row.value(0).toInt() < cap)
        return 0;
    const std::optional<QDateTime> start = Clock::parse(row.value(1).toString());
    const qint64 left = start ? WindowSeconds - start->secsTo(now) : 0;
    return int(std::max<qint64>(0, left));
}

void LoginThrottle::countInWindow(const QString& scope, const QString& address) const
{
    const QDateTime now = m_clock.now();
    const QString windowOver = Clock::format(now.addSecs(-WindowSeconds));
    // The empty account makes one row per scope and address. Both CASE expressions test the old
    // window_start, so count and start are reset together; until then further failures do not
    // prolong the hour.
    m_db.run(u"INSERT INTO throttle(scope, address, account, failures, window_start, last_failure) "
             u"VALUES (?, ?, '', 1, ?, ?) ON CONFLICT(scope, address, account) DO UPDATE SET "
             u"failures = CASE WHEN throttle.window_start <= ? THEN 1 ELSE throttle.failures + 1 END, "
             u"window_start = CASE WHEN throttle.window_start <= ? THEN excluded.window_start "
             u"ELSE throttle.window_start END, last_failure = excluded.last_failure"_s,
             {scope, address, Clock::format(now), Clock::format(now), windowOver, windowOver});
}
