/*
 * Sends the start-up, sign-in and home requests, mostly through EndpointsRequest, which adds the
 * doctor's id or the install source where a script takes them. opening() belongs before the
 * others, since its reply can name the source that doctorLogin() and the home tab's
 * doctorNotification() add. doctorLogout() goes straight to the Http client, as it reports to
 * nobody.
 */
#include "Endpoints.h"

#include "EndpointsRequest.h"
#include "static/GlobalConstant.h"

#include <QUrl>

using R = EndpointsRequest;

void Endpoints::opening(Lifetime context, ReplyOk<OpeningReply> ok, Fail fail)
{
    R::post(R::withRandom(GlobalConstant::nDefaultURL), FormFields(), Overlay::Show, context, parsedInto(std::move(ok)),
            std::move(fail));
}

void Endpoints::doctorLogin(const QString& user, const QString& password, Lifetime context, ReplyOk<LoginReply> ok,
                            Fail fail)
{
    FormFields fields;
    fields.add(QStringLiteral("user"), user)
        .add(QStringLiteral("password"), password)
        .add(QStringLiteral("version"), GlobalConstant::VERSION)
        .add(QStringLiteral("os"), GlobalConstant::myOS)
        .add(QStringLiteral("channel"), GlobalConstant::myMarket);
    R::addSource(fields);
    R::post(GlobalConstant::nLoginURL, fields, Overlay::Show, context, parsedInto(std::move(ok)), std::move(fail));
}

void Endpoints::doctorInfo(Lifetime context, ReplyOk<DoctorInfoReply> ok, Fail fail, Overlay overlay)
{
    const FormFields fields =
        FormFields().add(QStringLiteral("uid"), QString()).add(QStringLiteral("did"), R::doctorId());
    R::post(GlobalConstant::nDoctorInfoURL, fields, overlay, context, parsedInto(std::move(ok)), std::move(fail));
}

void Endpoints::doctorNotification(NotificationFrom from, Lifetime context, ReplyOk<NotificationReply> ok, Fail fail)
{
    FormFields fields = R::doctorForm();
    if (from == NotificationFrom::Home)
        R::addSource(fields);
    R::post(GlobalConstant::nDoctorNotificationURL, fields, Overlay::Hide, context, parsedInto(std::move(ok)),
            std::move(fail));
}

void Endpoints::doctorRanking(Lifetime context, ReplyOk<RankingReply> ok, Fail fail)
{
    R::post(GlobalConstant::nDoctorRankURL, R::doctorForm(), Overlay::Hide, context, parsedInto(std::move(ok)),
            std::move(fail));
}

void Endpoints::doctorLogout()
{
    Http* http = Http::instance();
    if (!http)
        return;
    // The logout is posted before the cookies are forgotten, because it concerns the session they
    // stand for. A null reply skips only the clean-up; the cookies are dropped even then.
    if (HttpReply* reply = http->post(QUrl(GlobalConstant::nDoctorLogoutURL), R::doctorForm())) {
        // No caller receives this reply, so it deletes itself whether it ends well or not;
        // deleteLater waits until its signal has been delivered.
        QObject::connect(reply, &HttpReply::finished, reply, &QObject::deleteLater);
        QObject::connect(reply, &HttpReply::failed, reply, &QObject::deleteLater);
    }
    http->forgetCookies();
}
