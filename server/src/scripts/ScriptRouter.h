#pragma once

#include "http/FormField.h"
#include "http/OutgoingResponse.h"

#include <QFuture>
#include <exception>

struct FieldShape;
struct ScriptContract;
struct ScriptReply;
struct ServerContext;
class IncomingRequest;

// Runs one script call: decodes the body and query, checks them against the
// script's contract (exactly, with --strict), checks the session, calls the
// handler and wraps its members in the {result, msg} envelope. Nothing a client
// sends makes it throw: every problem becomes a refusal naming it. Most answers are
// ready at once; the sign-in's arrives when its password check is done.
class ScriptRouter {
public:
    explicit ScriptRouter(const ServerContext& context);

    QFuture<OutgoingResponse> handle(const ScriptContract& contract, const IncomingRequest& request) const;

    static constexpr qint64 MaxFormBytes = 1024 * 1024;
    static constexpr qint64 MaxUploadBytes = 8 * 1024 * 1024;

private:
    QFuture<OutgoingResponse> call(const ScriptContract& contract, const IncomingRequest& request) const;
    static OutgoingResponse envelope(const ScriptReply& reply);
    // The answer to a handler's exception: a refusal, or 500 for anything else.
    static OutgoingResponse failure(const QString& script, const std::exception_ptr& error);
    static FormFields decodeBody(const ScriptContract& contract, const IncomingRequest& request);
    qint64 authorize(const ScriptContract& contract, const IncomingRequest& request, const FormFields& values) const;

    static void checkSize(const ScriptContract& contract, const IncomingRequest& request);
    static void checkMethod(const ScriptContract& contract, const IncomingRequest& request);
    static void validate(const FieldShape& shape, const FormFields& values);

    const ServerContext& m_context;
};
