#pragma once

#include "http/OutgoingResponse.h"

struct ServerContext;
class IncomingRequest;

// The service's public pages: user agreement, contact and the download page of the
// newest version (the default share link).
class InfoPages {
public:
    static OutgoingResponse agreement(const ServerContext& context, const IncomingRequest& request);
    static OutgoingResponse contact(const ServerContext& context, const IncomingRequest& request);
    static OutgoingResponse download(const ServerContext& context, const IncomingRequest& request);
};
