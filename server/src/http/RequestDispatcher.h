#pragma once

#include "OutgoingResponse.h"
#include "scripts/ScriptRouter.h"

struct ServerContext;
class IncomingRequest;
class Journal;

// Decides what answers a request: the journal endpoints, stored media, the web
// pages, the scripts under /quorina/, or a JSON 404.
class RequestDispatcher {
public:
    // journal is null unless --journal was given.
    RequestDispatcher(const ServerContext& context, Journal* journal);

    OutgoingResponse handle(const IncomingRequest& request);

private:
    OutgoingResponse route(const IncomingRequest& request);
    std::optional<OutgoingResponse> journalRequest(const IncomingRequest& request);
    std::optional<OutgoingResponse> page(const IncomingRequest& request);

    const ServerContext& m_context;
    Journal* m_journal;
    ScriptRouter m_scripts;
};
