#pragma once

#include "OutgoingResponse.h"
#include "scripts/ScriptRouter.h"

#include <QFuture>

struct ServerContext;
class IncomingRequest;
class Journal;

// Decides what answers a request: the journal endpoints, stored media, the web
// pages, the scripts under /quorina/, or a JSON 404. The answer is a future: ready
// at once for most requests, later for those that wait for a password check.
class RequestDispatcher {
public:
    // journal is null unless --journal was given.
    RequestDispatcher(const ServerContext& context, Journal* journal);

    QFuture<OutgoingResponse> handle(const IncomingRequest& request);

    // The largest body a request for this method and path may carry; the connection
    // gate refuses a larger Content-Length before reading the body.
    static qint64 bodyLimit(const QByteArray& method, const QString& path);

private:
    QFuture<OutgoingResponse> route(const IncomingRequest& request);
    std::optional<OutgoingResponse> journalRequest(const IncomingRequest& request);
    std::optional<QFuture<OutgoingResponse>> page(const IncomingRequest& request);

    const ServerContext& m_context;
    Journal* m_journal;
    ScriptRouter m_scripts;
};
