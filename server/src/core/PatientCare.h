#pragma once

#include <QString>

#include <optional>

class Database;

// The patients a doctor has: those with a booking or a message with the
// doctor, or who follow the doctor. Nothing about other doctors' patients is
// shown or written to.
class PatientCare {
public:
    PatientCare() = delete;

    // Returns the patient `uid` names (a decimal id as sent) when `doctor` has
    // that patient; nullopt for a text that is no id and for anyone else's patient.
    [[nodiscard]] static std::optional<qint64> ofDoctor(const Database& db, qint64 doctor, const QString& uid);
};
