#pragma once

#include "http/OutgoingResponse.h"

struct ServerContext;
class IncomingRequest;

// Private pages about the doctor's patients: one patient's history
// (version.php?uid=…, needs the session cookie, and only for the doctor who has
// the patient) and the blood-pressure warnings (warning.php, opened with the
// signed ticket of doctor_notification.php).
class ClinicPages {
public:
    static OutgoingResponse patientHistory(const ServerContext& context, const IncomingRequest& request);
    static OutgoingResponse warnings(const ServerContext& context, const IncomingRequest& request);

private:
    // How many of the dialog's messages the history shows.
    static constexpr int LAST_MESSAGES = 10;

    // The patient's bookings with the doctor, newest first, with their symptoms and memos.
    static QString bookingsCard(const ServerContext& context, qint64 doctor, qint64 patient);
    // The dialog's last messages between the doctor and the patient.
    static QString messagesCard(const ServerContext& context, qint64 doctor, qint64 patient);
};
