#include "HomeReplies.h"

#include "ReplyMember.h"
#include "ReplyRefusal.h"
#include "static/GetNetData.h"

using M = ReplyMember;

OpeningReply OpeningReply::parse(const QJsonObject& reply)
{
    OpeningReply r;
    r.loads = GetNetData::isTrue(reply.value(QStringLiteral("isload")));
    r.serverNotice = M::shownOrEmpty(reply, QStringLiteral("server_notification"));
    r.agreementUrl = M::shownOrEmpty(reply, QStringLiteral("agreementurl"));
    r.contactUrl = M::shownOrEmpty(reply, QStringLiteral("contacturl"));
    r.androidSource = M::shownOf(reply, QStringLiteral("androidsource"));
    r.iosSource = M::shownOf(reply, QStringLiteral("iossource"));
    r.androidVersion = M::shownOf(reply, QStringLiteral("version_android"));
    r.iosVersion = M::shownOf(reply, QStringLiteral("version_ios"));
    r.apk = M::shownOrEmpty(reply, QStringLiteral("apk"));
    r.ipa = M::shownOrEmpty(reply, QStringLiteral("ipa"));
    return r;
}

LoginReply LoginReply::parse(const QJsonObject& reply)
{
    const QString key = QStringLiteral("uuid");
    LoginReply r;
    // 0, "" and false are the server's way of naming nobody.
    if (GetNetData::isTrue(reply.value(key)))
        r.doctorId = M::idOf(reply, key);
    r.refusal = ReplyRefusal::textOf(reply);
    return r;
}

DoctorInfoReply DoctorInfoReply::parse(const QJsonObject& reply)
{
    DoctorInfoReply r;
    r.photo = M::textOf(reply, QStringLiteral("photo")).value_or(QString());
    r.name = M::shownOrEmpty(reply, QStringLiteral("name"));
    r.title = M::shownOrEmpty(reply, QStringLiteral("title"));
    r.hospital = M::shownOrEmpty(reply, QStringLiteral("hospital"));
    r.department = M::shownOrEmpty(reply, QStringLiteral("department"));
    r.followers = M::shownOrEmpty(reply, QStringLiteral("focuscount"));
    r.blogReads = M::shownOrEmpty(reply, QStringLiteral("readcount_blog"));
    r.voiceReads = M::shownOrEmpty(reply, QStringLiteral("readcount_voice"));
    r.videoReads = M::shownOrEmpty(reply, QStringLiteral("readcount_video"));
    return r;
}

NotificationReply NotificationReply::parse(const QJsonObject& reply)
{
    NotificationReply r;
    r.newMessageCount = M::countOf(reply, QStringLiteral("newmessage"));
    r.newBookingCount = M::countOf(reply, QStringLiteral("newbooking"));
    r.newMessages = M::shownOrEmpty(reply, QStringLiteral("newmessage"));
    r.newBookings = M::shownOrEmpty(reply, QStringLiteral("newbooking"));
    r.queuedBookings = M::shownOrEmpty(reply, QStringLiteral("queuedbooking"));
    r.newWarnings = M::shownOrEmpty(reply, QStringLiteral("newwarning"));
    r.warningUrl = M::textOf(reply, QStringLiteral("warningurl")).value_or(QString());
    return r;
}

RankingReply RankingReply::parse(const QJsonObject& reply)
{
    return {M::shownOrEmpty(reply, QStringLiteral("strscore")), M::shownOrEmpty(reply, QStringLiteral("rank"))};
}
