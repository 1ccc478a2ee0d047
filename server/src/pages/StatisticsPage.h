#pragma once

#include "http/OutgoingResponse.h"

struct ServerContext;
class IncomingRequest;

// The hidden statistics page the app loads with a query on start-up, tab presses
// and shares. Every query string up to MaxQueryBytes is recorded (and logged to
// stderr), the newest MaxQueries of them kept; with --journal, GET
// /Statistics/queries returns them in order for tests.
class StatisticsPage {
public:
    static constexpr qsizetype MaxQueryBytes = 2048;
    static constexpr qint64 MaxQueries = 10000;

    static OutgoingResponse record(const ServerContext& context, const IncomingRequest& request);
    static OutgoingResponse queries(const ServerContext& context, const IncomingRequest& request);
};
