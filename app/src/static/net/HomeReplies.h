#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// Replies of the start-up, sign-in and home scripts (Endpoints). Shown values
// are texts or numbers as they came; a member of no usable type keeps the
// default.

// loadopenning_doctor.php: whether the service runs, page links, newest versions.
struct OpeningReply {
    bool loads = false; // `isload`; false: the notice is shown and the app ends
    QString serverNotice;
    QString agreementUrl;
    QString contactUrl;
    // Per system; absent keeps what the app had (no source, no update).
    std::optional<QString> androidSource, iosSource;
    std::optional<QString> androidVersion, iosVersion;
    QString apk, ipa; // download addresses

    static OpeningReply parse(const QJsonObject& reply);
};

// doctor_login.php: the doctor's id, or the refusal to show without one.
struct LoginReply {
    // A true `uuid` that is an id; without it nobody is signed in.
    std::optional<QString> doctorId;
    QString refusal;

    static LoginReply parse(const QJsonObject& reply);
};

// doctor_info.php: the doctor's profile as the home and personal pages show it.
struct DoctorInfoReply {
    QString photo; // an address, text only
    QString name, title, hospital, department;
    QString followers;
    QString blogReads, voiceReads, videoReads;

    static DoctorInfoReply parse(const QJsonObject& reply);
};

// doctor_notification.php: the reminder counts, as badges and as shown.
struct NotificationReply {
    // As counts (a fraction cut, digits read, anything else 0).
    int newMessageCount = 0, newBookingCount = 0;
    // As they came, for the reminder lines.
    QString newMessages, newBookings, queuedBookings, newWarnings;
    QString warningUrl; // text only; empty: no warning page

    static NotificationReply parse(const QJsonObject& reply);
};

// doctor_ranking.php: the doctor's score and rank as shown.
struct RankingReply {
    QString score, rank;

    static RankingReply parse(const QJsonObject& reply);
};
