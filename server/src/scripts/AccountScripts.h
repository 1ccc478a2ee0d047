#pragma once

#include <QJsonObject>

class ScriptCall;

// Sign-in and the doctor's own figures: doctor_login.php, doctor_info.php,
// doctor_notification.php, doctor_ranking.php.
class AccountScripts {
public:
    static QJsonObject login(ScriptCall& call);
    static QJsonObject info(ScriptCall& call);
    static QJsonObject notification(ScriptCall& call);
    static QJsonObject ranking(ScriptCall& call);
};
