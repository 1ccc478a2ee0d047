/*
 * Turns the JSON replies of the start-up, sign-in and home scripts into plain structs. Each
 * parse() starts from a default-constructed reply and fills it by member name, mostly through a
 * table handed to ReplyFields::setShown(), so an incomplete reply still yields a usable struct.
 * Members that need a truth value, an id, a count or a known absence are read one by one.
 */
#include "HomeReplies.h"

#include "ReplyFields.h"
#include "ReplyMember.h"
#include "ReplyRefusal.h"
#include "static/GetNetData.h"

using M = ReplyMember;

OpeningReply OpeningReply::parse(const QJsonObject& reply)
{
    OpeningReply r;
    r.loads = GetNetData::isTrue(reply.value(QStringLiteral("isload")));
    ReplyFields::setShown(r, reply,
                          {{&OpeningReply::serverNotice, "server_notification"},
                           {&OpeningReply::agreementUrl, "agreementurl"},
                           {&OpeningReply::contactUrl, "contacturl"},
                           {&OpeningReply::apk, "apk"},
                           {&OpeningReply::ipa, "ipa"}});
    // Read outside the table above because absence matters here: an empty text would look like a
    // value, while an absent one tells the caller to leave its own alone.
    r.androidSource = M::shownOf(reply, QStringLiteral("androidsource"));
    r.iosSource = M::shownOf(reply, QStringLiteral("iossource"));
    r.androidVersion = M::shownOf(reply, QStringLiteral("version_android"));
    r.iosVersion = M::shownOf(reply, QStringLiteral("version_ios"));
    return r;
}

LoginReply LoginReply::parse(const QJsonObject& reply)
{
    const QString key = QStringLiteral("uuid");
    LoginReply r;
    // 0, "" and false are the server's way of naming nobody.
    if (GetNetData::isTrue(reply.value(key)))
        r.doctorId = M::idOf(reply, key);
    // Read in either case, so a reply with an id may carry a refusal too; `doctorId` alone tells
    // whether somebody is signed in.
    r.refusal = ReplyRefusal::textOf(reply);
    return r;
}

DoctorInfoReply DoctorInfoReply::parse(const QJsonObject& reply)
{
    DoctorInfoReply r;
    r.photo = M::textOf(reply, QStringLiteral("photo")).value_or(QString());
    using D = DoctorInfoReply;
    ReplyFields::setShown(r, reply,
                          {{&D::name, "name"},
                           {&D::title, "title"},
                           {&D::hospital, "hospital"},
                           {&D::department, "department"},
                           {&D::followers, "focuscount"},
                           {&D::blogReads, "readcount_blog"},
                           {&D::voiceReads, "readcount_voice"},
                           {&D::videoReads, "readcount_video"}});
    return r;
}

NotificationReply NotificationReply::parse(const QJsonObject& reply)
{
    NotificationReply r;
    // `newmessage` and `newbooking` are read twice: as a number for the badge and as text for the
    // reminder line. A fraction such as 3.7 gives the badge 3, while the line keeps it as it came.
    r.newMessageCount = M::countOf(reply, QStringLiteral("newmessage"));
    r.newBookingCount = M::countOf(reply, QStringLiteral("newbooking"));
    ReplyFields::setShown(r, reply,
                          {{&NotificationReply::newMessages, "newmessage"},
                           {&NotificationReply::newBookings, "newbooking"},
                           {&NotificationReply::queuedBookings, "queuedbooking"},
                           {&NotificationReply::newWarnings, "newwarning"}});
    r.warningUrl = M::textOf(reply, QStringLiteral("warningurl")).value_or(QString());
    return r;
}

RankingReply RankingReply::parse(const QJsonObject& reply)
{
    RankingReply r;
    ReplyFields::setShown(r, reply, {{&RankingReply::score, "strscore"}, {&RankingReply::rank, "rank"}});
    return r;
}
