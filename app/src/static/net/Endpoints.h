#pragma once

#include "HomeReplies.h"
#include "TypedReply.h"
#include "static/GetNetData.h"

#include <QString>

// Start-up, sign-in and home scripts. Every operation reads the doctor's id
// and the script address from GlobalConstant; `fail` is optional everywhere.
// In every typed operation (here and in the other *Endpoints classes) the
// callbacks run only while `context` lives; the request runs to its end anyway.
// `ok` receives the reply parsed (HomeReplies.h).
class Endpoints {
public:
    using Fail = GetNetData::Fail;

    // Who asks for the reminder counts: the home tab also sends the install source.
    enum class NotificationFrom { Footer, Home };

    Endpoints() = delete;

    // loadopenning_doctor.php: server notice, page links, newest versions.
    static void opening(Lifetime context, ReplyOk<OpeningReply> ok, Fail fail = {});
    // doctor_login.php: `uuid` is the doctor's id.
    static void doctorLogin(const QString& user, const QString& password, Lifetime context, ReplyOk<LoginReply> ok,
                            Fail fail = {});
    // doctor_info.php: the doctor's profile; asked again in the background without overlay.
    static void doctorInfo(Lifetime context, ReplyOk<DoctorInfoReply> ok, Fail fail = {},
                           Overlay overlay = Overlay::Show);
    // doctor_logout.php: ends the session on the server where it offers the script. Sent
    // without overlay, toast or callback; the session cookie is forgotten at once, so no
    // later request carries it, whatever the answer.
    static void doctorLogout();
    // doctor_notification.php, without overlay (polled).
    static void doctorNotification(NotificationFrom from, Lifetime context, ReplyOk<NotificationReply> ok,
                                   Fail fail = {});
    // doctor_ranking.php, without overlay.
    static void doctorRanking(Lifetime context, ReplyOk<RankingReply> ok, Fail fail = {});
};
