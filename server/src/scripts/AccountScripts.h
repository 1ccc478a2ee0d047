#pragma once

#include "ScriptContract.h"

#include <QJsonObject>

class ScriptCall;

// Sign-in and the doctor's own figures: doctor_login.php, doctor_info.php,
// doctor_notification.php, doctor_ranking.php, doctor_logout.php.
class AccountScripts {
public:
    // Answers when the password check on PasswordPool is done.
    static QFuture<ScriptReply> login(ScriptCall& call);
    static QJsonObject info(ScriptCall& call);
    static QJsonObject notification(ScriptCall& call);
    static QJsonObject ranking(ScriptCall& call);
    // doctor_logout.php: ends the session the request came with, and the page tickets
    // issued until now (the doctor's other sessions get new ones with their next poll).
    static QJsonObject logout(ScriptCall& call);
};
