/*
 * Signs doctors in and out and reports their own figures. login() passes through the throttle, the
 * account lookup and the password pool, and finishes in a continuation that records the outcome
 * and sets a session and a device cookie; the device cookie can change how the throttle and the
 * pool identify the next attempt. notification() issues page tickets, and logout() raises the
 * doctor's ticket_epoch in the same transaction that ends the session. The other scripts read
 * figures for call.doctorId().
 */
#include "AccountScripts.h"
#include "JsonRows.h"
#include "ScriptCall.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/DeviceCookies.h"
#include "core/DoctorAccounts.h"
#include "core/LoginThrottle.h"
#include "core/NotificationCounts.h"
#include "core/PageTickets.h"
#include "core/PasswordPool.h"
#include "core/PublicUrls.h"
#include "core/Refusal.h"
#include "core/ServerContext.h"
#include "core/Sessions.h"

#include <QJsonDocument>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

qint64 count(const ScriptCall& call, const QString& sql, const QVariantList& binds)
{
    return call.db().scalar(sql, binds).toLongLong();
}

} // namespace

QFuture<ScriptReply> AccountScripts::login(ScriptCall& call)
{
    const ServerContext& context = call.context();
    const QString account = call.text(u"user"_s);
    // The device is looked up by cookie and account together; when none is found, the attempt is
    // counted by client address.
    const QString device = context.devices.deviceOf(call.deviceCookie(), account);
    const LoginThrottle::Origin origin =
        device.isEmpty() ? LoginThrottle::Origin(call.clientAddress()) : LoginThrottle::Origin::device(device);
    // Reserved before the lookup and the hashing, so a refused attempt costs neither.
    if (const int wait = context.throttle.reserveLogin(account, origin))
        throw Refusal(LoginThrottle::loginRefusal(wait));
    const std::optional<DoctorAccounts::Credentials> found = DoctorAccounts(context.db, context.clock).find(account);
    const QJsonObject client{{u"version"_s, call.text(u"version"_s)},
                             {u"os"_s, call.text(u"os"_s)},
                             {u"channel"_s, call.text(u"channel"_s)},
                             {u"source"_s, call.text(u"source"_s)}};
    const std::optional<PasswordHasher::Stored> stored =
        found ? std::optional(found->stored) : std::optional<PasswordHasher::Stored>();

    // An unknown name is checked against a decoy hash, so timing does not reveal names.
    // A known device takes its turn as itself, not as its (perhaps guessing) address.
    return context.passwords.verify({origin.key, account}, call.text(u"password"_s), stored)
        .then(context.databaseThreads, [&context, account, origin, found, client](QFuture<PasswordPool::Check> done) {
            // Taking the future rather than its value lets this run even when the check threw, so
            // outcomeOf() sees that case too. What the lambda needs from the call is copied;
            // context is held by reference and must outlive the check.
            const PasswordPool::Check check = context.throttle.outcomeOf(done, account, origin);
            if (!check.matches) {
                context.throttle.recordFailure(account, origin);
                // The words are the same for an unknown name and a wrong password. Thrown inside
                // the continuation, the refusal reaches the caller through the returned future.
                throw Refusal(u"账户名或密码错误"_s);
            }
            context.throttle.recordSuccess(account, origin);
            // From here on found is dereferenced, which relies on verify() reporting no match when
            // it was given no stored hash.
            if (!check.newHash.isEmpty())
                DoctorAccounts(context.db, context.clock).replaceHash(found->doctorId, check.newHash);
            context.db.run(u"UPDATE doctors SET last_login_at = ?, last_login_client = ? WHERE id = ?"_s,
                           {context.clock.nowText(),
                            QString::fromUtf8(QJsonDocument(client).toJson(QJsonDocument::Compact)), found->doctorId});
            const QByteArray session = context.sessions.setCookieHeader(context.sessions.create(found->doctorId));
            const QByteArray device = context.devices.setCookieHeader(context.devices.issue(account));
            return ScriptReply{{{u"uuid"_s, QString::number(found->doctorId)}},
                               {{"Set-Cookie", session}, {"Set-Cookie", device}}};
        });
}

QJsonObject AccountScripts::info(ScriptCall& call)
{
    // Counts and sums are subqueries, since joining followers and posts would multiply the rows
    // and inflate the figures. SUM over no posts is NULL, hence COALESCE, and the LEFT JOIN keeps
    // a doctor who has no photo.
    QSqlQuery row = call.db().run(uR"(
        SELECT CAST(d.id AS TEXT) AS uuid, d.name AS name, d.title AS title, d.hospital AS hospital,
               d.department AS department, COALESCE(m.url_path, '') AS photo,
               (SELECT COUNT(*) FROM followers f WHERE f.doctor_id = d.id) AS focuscount,
               (SELECT COALESCE(SUM(read_count), 0) FROM posts p WHERE p.doctor_id = d.id AND p.kind = 1)
                   AS readcount_blog,
               (SELECT COALESCE(SUM(read_count), 0) FROM posts p WHERE p.doctor_id = d.id AND p.kind = 2)
                   AS readcount_voice,
               (SELECT COALESCE(SUM(read_count), 0) FROM posts p WHERE p.doctor_id = d.id AND p.kind = 3)
                   AS readcount_video
        FROM doctors d LEFT JOIN media m ON m.id = d.photo_media_id
        WHERE d.id = ?)"_s,
                                  {call.doctorId()});
    if (!row.next())
        throw Refusal(u"没有找到该医生"_s);
    return JsonRows::object(row, call.context().urls, {.urls = {u"photo"_s}});
}

QJsonObject AccountScripts::notification(ScriptCall& call)
{
    const ServerContext& context = call.context();
    const QString ticket = context.tickets.issue(call.doctorId());
    QJsonObject reply = NotificationCounts::of(call.db(), context.clock, call.doctorId());
    // Encoded because a character such as & or + in the ticket would otherwise change the query
    // string's meaning.
    reply.insert(u"warningurl"_s, context.urls.absolute(u"/quorina/html/warning.php?ticket="_s +
                                                        QString::fromLatin1(QUrl::toPercentEncoding(ticket))));
    return reply;
}

QJsonObject AccountScripts::ranking(ScriptCall& call)
{
    const double score = call.db().scalar(u"SELECT score FROM doctors WHERE id = ?"_s, {call.doctorId()}).toDouble();
    // Equal scores share a rank: 9.5, 9.2, 9.2 and 8.0 rank 1, 2, 2 and 4.
    const qint64 rank = 1 + count(call, u"SELECT COUNT(*) FROM doctors WHERE score > ?"_s, {score});
    return {
        {u"strscore"_s, QString::number(score, 'f', 1)},
        {u"score"_s, score},
        {u"rank"_s, rank},
    };
}

QJsonObject AccountScripts::logout(ScriptCall& call)
{
    const ServerContext& context = call.context();
    // One transaction, so the session's end and the new ticket_epoch take effect together or not
    // at all.
    context.db.transaction([&] {
        context.sessions.end(call.sessionToken());
        context.db.run(u"UPDATE doctors SET ticket_epoch = ticket_epoch + 1 WHERE id = ?"_s, {call.doctorId()});
    });
    return {};
}
