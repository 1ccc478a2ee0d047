#pragma once

#include <QString>
#include <QVariant>

class Clock;
class Database;

// What a patient writes to a doctor, as the server stores it: the row and its live
// event in one transaction, so any process that writes so is heard by every server
// on the store. The simulate commands and the live benchmark write through it.
class PatientWrites {
public:
    // Message types as message_history.php tells them.
    enum Type { Text = 1, Picture = 2, Voice = 3 };

    // Stores one message from `patient` to `doctor`, sent now by `clock`; its id.
    // `mediaId` is a picture's or recording's stored media, null for a text.
    static qint64 message(const Database& db, const Clock& clock, qint64 doctor, qint64 patient, Type type,
                          const QString& body, const QVariant& mediaId = QVariant(QMetaType(QMetaType::LongLong)));
};
