/*
 * Takes a request from raw bytes to a finished response. The steps run in a fixed order: size,
 * decoding, strict comparison or method check, field validation, session, handler, envelope. Each
 * step relies on the one before, so the session check can read the doctor's id as a number because
 * validation has already vetted it. Any step may throw; handle() turns what is thrown into a
 * response, and the continuation of an asynchronous handler does the same for errors that arrive
 * later.
 */
#include "ScriptRouter.h"
#include "FieldRefusals.h"
#include "ScriptCall.h"
#include "ScriptContract.h"
#include "StrictCheck.h"
#include "core/DatabaseError.h"
#include "core/Refusal.h"
#include "core/ServerContext.h"
#include "core/Sessions.h"
#include "http/FormCodec.h"
#include "http/IncomingRequest.h"

#include <QHash>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString SessionExpired = u"登录已失效，请重新登录"_s;

// Eighteen significant digits always fit a qint64, whose maximum has nineteen, so later
// toLongLong() calls cannot overflow. For a positive id, "007" passes and "0" does not.
bool isInteger(const QString& text, bool positiveOnly)
{
    static const QRegularExpression integer(u"^-?[0-9]{1,18}$"_s);
    static const QRegularExpression positive(u"^0*[1-9][0-9]{0,17}$"_s);
    return (positiveOnly ? positive : integer).match(text).hasMatch();
}

void checkValue(const FieldRule& rule, const QString& value)
{
    switch (rule.kind) {
    case FieldRule::Kind::Id:
        if (!isInteger(value, true))
            throw Refusal(FieldRefusals::notAnId(rule));
        break;
    case FieldRule::Kind::Integer:
        if (!isInteger(value, false))
            throw Refusal(FieldRefusals::notAnInteger(rule));
        break;
    case FieldRule::Kind::Text:
        // size() counts UTF-16 units, so a character outside the basic plane, such as an emoji,
        // uses up two of the limit.
        if (value.size() > rule.maxLength)
            throw Refusal(FieldRefusals::tooLong(rule));
        break;
    }
}

QString valueOf(const FormFields& values, const QString& name)
{
    for (const FormField& field : values) {
        if (field.name == name)
            return field.value;
    }
    return {};
}

} // namespace

ScriptRouter::ScriptRouter(const ServerContext& context) : m_context(context) {}

// Covers only what is thrown before call() returns; a failure inside an asynchronous handler's
// future is caught in the continuation that call() attaches.
QFuture<OutgoingResponse> ScriptRouter::handle(const ScriptContract& contract, const IncomingRequest& request) const
{
    try {
        return call(contract, request);
    } catch (...) {
        return QtFuture::makeReadyFuture(failure(contract.script, std::current_exception()));
    }
}

// Only a Refusal's own text reaches the client. For other exceptions the details go to the log and
// the client gets a general message with status 500.
OutgoingResponse ScriptRouter::failure(const QString& script, const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Refusal& refusal) {
        return OutgoingResponse::refusal(refusal.message(), refusal.httpStatus());
    } catch (const std::exception& error) {
        qWarning("tessara-data-server: %s failed: %s", qPrintable(script), error.what());
    } catch (...) {
        qWarning("tessara-data-server: %s failed", qPrintable(script));
    }
    return OutgoingResponse::refusal(u"服务器内部错误，请稍后重试"_s, 500);
}

OutgoingResponse ScriptRouter::envelope(const ScriptReply& reply)
{
    QJsonObject body{{u"result"_s, 1}, {u"msg"_s, u"ok"_s}};
    // insert() replaces an existing key, so a handler member named `result` or `msg` would
    // overwrite the envelope's own.
    for (auto it = reply.members.begin(); it != reply.members.end(); ++it)
        body.insert(it.key(), it.value());
    OutgoingResponse response = OutgoingResponse::json(body);
    for (const auto& [name, value] : reply.headers)
        response.withHeader(name, value);
    return response;
}

QFuture<OutgoingResponse> ScriptRouter::call(const ScriptContract& contract, const IncomingRequest& request) const
{
    // The size is checked before anything is decoded, so an oversized body costs no parsing.
    checkSize(contract, request);
    QString problem;
    const std::optional<FormFields> query = request.query(&problem);
    if (!query)
        throw Refusal(u"查询参数错误：%1"_s.arg(problem));
    const FormFields fields = decodeBody(contract, request);

    // In strict mode the comparison with the contract takes the place of the separate method
    // check.
    if (m_context.strict) {
        if (std::optional<QString> difference = StrictCheck::difference(contract, request, *query, fields))
            throw Refusal(*difference);
    } else {
        checkMethod(contract, request);
    }

    // Uploads carry their ids in the query; form scripts in the body.
    const bool upload = contract.method == ScriptContract::Method::Put;
    const FormFields values = upload ? *query : fields;
    // An upload is judged against its query rules, all of them required. For a form script the
    // query keys are not validated here, so a missing `rand` matters only to the strict
    // comparison.
    validate(upload ? FieldShape{contract.query, {}} : contract.closestShape(values), values);

    // authorize() runs while the call object is being built, so no handler starts before the
    // session has been accepted.
    ScriptCall scriptCall(m_context, request, values, authorize(contract, request, values));
    if (contract.asyncHandler) {
        // The continuation can run after this function has returned, so it takes its own copy of
        // the name. The call object is gone by then as well, and headers must travel in the
        // ScriptReply.
        const QString script = contract.script;
        // Taking the future instead of its value makes the continuation run after a failure too.
        return contract.asyncHandler(scriptCall).then([script](QFuture<ScriptReply> done) {
            try {
                return envelope(done.result()); // rethrows what the handler threw
            } catch (...) {
                return failure(script, std::current_exception());
            }
        });
    }
    const QJsonObject members = contract.handler(scriptCall);
    return QtFuture::makeReadyFuture(envelope({members, scriptCall.responseHeaders()}));
}

void ScriptRouter::checkSize(const ScriptContract& contract, const IncomingRequest& request)
{
    const qint64 limit = contract.method == ScriptContract::Method::Put ? MaxUploadBytes : MaxFormBytes;
    if (request.body.size() > limit)
        throw Refusal(u"请求内容过大（最多 %1 字节）"_s.arg(limit), 413);
}

void ScriptRouter::checkMethod(const ScriptContract& contract, const IncomingRequest& request)
{
    if (request.method != contract.methodName())
        throw Refusal(
            u"请求方式错误：%1 应使用 %2（收到 %3）"_s.arg(contract.script, contract.methodName(), request.method),
            405);
}

FormFields ScriptRouter::decodeBody(const ScriptContract& contract, const IncomingRequest& request)
{
    // An upload's body stays undecoded and reaches the handler through ScriptCall::body(). An
    // empty form body simply means no fields, which suits scripts that require none.
    if (contract.method == ScriptContract::Method::Put || request.body.isEmpty())
        return {};
    QString problem;
    std::optional<FormFields> fields = FormCodec::decode(request.body, &problem);
    if (!fields)
        throw Refusal(problem);
    return *fields;
}

// Required fields must occur at least once, and known fields at most maxRepeat times: with a limit
// of 9, nine `picturelist[]` entries pass and a tenth refuses the whole request.
void ScriptRouter::validate(const FieldShape& shape, const FormFields& values)
{
    QHash<QString, int> counts;
    for (const FormField& field : values)
        ++counts[field.name];
    for (const FieldRule& rule : shape.required) {
        if (!counts.contains(rule.name))
            throw Refusal(FieldRefusals::missing(rule));
    }
    for (const FormField& field : values) {
        const FieldRule* rule = shape.find(field.name);
        if (!rule)
            continue; // only --strict refuses fields outside the contract
        if (counts.value(field.name) > rule->maxRepeat)
            throw Refusal(FieldRefusals::repeated(*rule));
        checkValue(*rule, field.value);
    }
}

// Returns the session's doctor, or 0 for a public script, even when the request carries a session
// cookie. Handlers of public scripts therefore cannot rely on doctorId().
qint64 ScriptRouter::authorize(const ScriptContract& contract, const IncomingRequest& request,
                               const FormFields& values) const
{
    if (contract.access == ScriptContract::Access::Public)
        return 0;
    const std::optional<qint64> doctorId = m_context.sessions.doctorFor(request.cookie(Sessions::CookieName));
    if (!doctorId)
        throw Refusal(SessionExpired);
    // The ids are compared as numbers, so leading zeros make no difference.
    if (contract.doctorIdIn != ScriptContract::DoctorIdIn::Nowhere &&
        valueOf(values, contract.doctorIdName).toLongLong() != *doctorId)
        throw Refusal(u"登录信息与请求的医生不符，请重新登录"_s);
    return *doctorId;
}
