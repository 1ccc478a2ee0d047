/*
 * Turns the start-up, sign-in and home operations into form posts. Each method gathers its fields,
 * picks the script address and overlay, and hands everything to EndpointsRequest along with the
 * callbacks. Nothing is kept between calls.
 */
#include "Endpoints.h"

#include "EndpointsRequest.h"
#include "GlobalConstant.h"

using R = EndpointsRequest;

void Endpoints::opening(Ok ok, Fail fail)
{
    R::post(R::withRandom(GlobalConstant::nDefaultURL), FormFields(), true, std::move(ok), std::move(fail));
}

void Endpoints::doctorLogin(const QString& user, const QString& password, Ok ok, Fail fail)
{
    // Not const, unlike most forms here, because addSource() adds to it in place.
    FormFields fields;
    fields.add(QStringLiteral("user"), user)
        .add(QStringLiteral("password"), password)
        .add(QStringLiteral("version"), GlobalConstant::VERSION)
        .add(QStringLiteral("os"), GlobalConstant::myOS)
        .add(QStringLiteral("channel"), GlobalConstant::myMarket);
    R::addSource(fields);
    R::post(GlobalConstant::nLoginURL, fields, true, std::move(ok), std::move(fail));
}

void Endpoints::doctorInfo(Ok ok, Fail fail, Overlay overlay)
{
    const FormFields fields =
        FormFields().add(QStringLiteral("uid"), QString()).add(QStringLiteral("did"), R::doctorId());
    // The caller's choice becomes the plain flag that post() takes; the other operations fix it
    // themselves.
    R::post(GlobalConstant::nDoctorInfoURL, fields, overlay == Overlay::Shown, std::move(ok), std::move(fail));
}

void Endpoints::doctorNotification(NotificationFrom from, Ok ok, Fail fail)
{
    FormFields fields = R::doctorForm();
    if (from == NotificationFrom::Home)
        R::addSource(fields);
    // Both callers share one script and differ only in the added source fields.
    R::post(GlobalConstant::nDoctorNotificationURL, fields, false, std::move(ok), std::move(fail));
}

void Endpoints::doctorRanking(Ok ok, Fail fail)
{
    R::post(GlobalConstant::nDoctorRankURL, R::doctorForm(), false, std::move(ok), std::move(fail));
}
