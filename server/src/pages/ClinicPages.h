#pragma once

#include "http/OutgoingResponse.h"

struct ServerContext;
class IncomingRequest;

// Private pages about the doctor's patients: the patients' booking history
// (version.php, needs the session cookie) and the blood-pressure warnings
// (warning.php, opened with the signed ticket of doctor_notification.php).
class ClinicPages {
public:
    static OutgoingResponse patientHistory(const ServerContext& context, const IncomingRequest& request);
    static OutgoingResponse warnings(const ServerContext& context, const IncomingRequest& request);

private:
    static QString patientCard(const ServerContext& context, qint64 doctor, qint64 patient, const QString& header);
};
