#pragma once

#include "http/OutgoingResponse.h"

#include <optional>

struct ServerContext;
class IncomingRequest;

// The doctor's pages in the personal centre: the profile (myInfo.php) and the
// statistics of the doctor's column (statistics_app.php?uuid=…).
class DoctorPages {
public:
    static OutgoingResponse profile(const ServerContext& context, const IncomingRequest& request);
    static OutgoingResponse statistics(const ServerContext& context, const IncomingRequest& request);

private:
    static std::optional<qint64> sessionDoctor(const ServerContext& context, const IncomingRequest& request);
    static std::optional<qint64> queryDoctor(const IncomingRequest& request);
};
