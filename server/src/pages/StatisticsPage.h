#pragma once

#include "http/OutgoingResponse.h"

struct ServerContext;
class IncomingRequest;

// The hidden statistics page the app loads with a query on start-up, tab presses
// and shares. Every query string is recorded (and logged to stderr); GET
// /Statistics/queries returns them in order for tests.
class StatisticsPage {
public:
    static OutgoingResponse record(const ServerContext& context, const IncomingRequest& request);
    static OutgoingResponse queries(const ServerContext& context, const IncomingRequest& request);
};
