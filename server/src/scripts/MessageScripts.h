#pragma once

#include <QJsonObject>

class ScriptCall;

// Consultations between the doctor and patients: doctor_message.php,
// message_history.php, add_message_text.php, add_message_voice.php,
// add_message_picture.php.
class MessageScripts {
public:
    static QJsonObject patients(ScriptCall& call);
    static QJsonObject history(ScriptCall& call);
    static QJsonObject addText(ScriptCall& call);
    static QJsonObject addVoice(ScriptCall& call);
    static QJsonObject addPicture(ScriptCall& call);

    enum Type { Text = 1, Picture = 2, Voice = 3 };

private:
    // The patient `uid` of the call; refused unless the patient is in care of the
    // session's doctor (a booking, a message or following), so doctors cannot write
    // to strangers.
    static qint64 ownPatient(const ScriptCall& call);
    static QJsonObject addMedia(ScriptCall& call, Type type);
    static QJsonObject insert(const ScriptCall& call, qint64 patient, Type type, const QString& body, qint64 mediaId);
};
