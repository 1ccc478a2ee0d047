#pragma once

#include "http/OutgoingResponse.h"

struct ServerContext;
class IncomingRequest;

// Serves stored pictures and recordings under /quorina/media/, with byte ranges so
// a streaming player can start or seek without loading the whole recording.
class MediaFiles {
public:
    static OutgoingResponse serve(const ServerContext& context, const IncomingRequest& request);

private:
    static OutgoingResponse ranged(const QByteArray& data, const QByteArray& type, const QByteArray& range);
};
