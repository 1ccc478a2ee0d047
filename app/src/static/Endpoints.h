#pragma once

#include "GetNetData.h"

#include <QString>

// Start-up, sign-in and home scripts. Every operation reads the doctor's id
// and the script address from GlobalConstant; `fail` is optional everywhere.
class Endpoints {
public:
    using Ok = GetNetData::Ok;
    using Fail = GetNetData::Fail;

    // Who asks for the reminder counts: the home tab also sends the install source.
    enum class NotificationFrom { Footer, Home };

    Endpoints() = delete;

    // loadopenning_doctor.php: server notice, page links, newest versions.
    static void opening(Ok ok, Fail fail = {});
    // doctor_login.php: `uuid` is the doctor's id.
    static void doctorLogin(const QString& user, const QString& password, Ok ok, Fail fail = {});
    // Whether a request shows the loading overlay while it waits.
    enum class Overlay { Shown, Hidden };

    // doctor_info.php: the doctor's profile; asked again in the background without overlay.
    static void doctorInfo(Ok ok, Fail fail = {}, Overlay overlay = Overlay::Shown);
    // doctor_notification.php, without overlay (polled).
    static void doctorNotification(NotificationFrom from, Ok ok, Fail fail = {});
    // doctor_ranking.php, without overlay.
    static void doctorRanking(Ok ok, Fail fail = {});
};
