#include "StrictCheck.h"
#include "ScriptSpec.h"
#include "http/IncomingRequest.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace {

// `what` is "field" or "query key".
std::optional<QString> compareNames(const FieldShape &shape, const FormFields &received, const QString &what,
                                    const QString &script)
{
    QHash<QString, int> counts;
    for (const FormField &field : received)
        ++counts[field.name];
    for (const FieldSpec &spec : shape.required) {
        if (!counts.contains(spec.name))
            return u"strict: missing %1 '%2' for %3"_s.arg(what, spec.name, script);
    }
    for (const FormField &field : received) {
        const FieldSpec *spec = shape.find(field.name);
        if (!spec)
            return u"strict: unexpected %1 '%2' for %3"_s.arg(what, field.name, script);
        if (spec->maxRepeat == 1 && counts.value(field.name) > 1)
            return u"strict: %1 '%2' repeated for %3"_s.arg(what, field.name, script);
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> StrictCheck::difference(const ScriptSpec &spec, const IncomingRequest &request,
                                               const FormFields &query, const FormFields &fields)
{
    const QString &script = spec.script;
    if (request.method != spec.methodName())
        return u"strict: %1 instead of %2 for %3"_s.arg(request.method, spec.methodName(), script);

    if (spec.method == ScriptSpec::Method::Put && request.hasFormContentType())
        return u"strict: form body on PUT script %1"_s.arg(script);
    if (spec.method == ScriptSpec::Method::Post && !request.body.isEmpty() && !request.hasFormContentType())
        return u"strict: body of %1 is not form-encoded (Content-Type '%2')"_s.arg(
            script, QString::fromLatin1(request.contentType()));

    if (auto problem = compareNames(FieldShape{spec.query, {}}, query, u"query key"_s, script))
        return problem;
    if (spec.method == ScriptSpec::Method::Post)
        return compareNames(spec.closestShape(fields), fields, u"field"_s, script);
    return std::nullopt;
}
