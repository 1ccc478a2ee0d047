#pragma once

#include <QJsonObject>

class ScriptCall;

// loadopenning_doctor.php: whether the app may run, its notice, the newest versions
// and the service's page addresses.
class OpeningScripts {
public:
    static QJsonObject load(ScriptCall& call);
};
