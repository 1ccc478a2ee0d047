/*
 * Compares a request with its script's contract and words the first difference found. difference()
 * goes from the outside in: method, body encoding, query keys, then form fields. compareNames()
 * serves both query keys and form fields and looks at names only, never at values.
 */
#include "StrictCheck.h"
#include "ScriptContract.h"
#include "http/IncomingRequest.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace {

// `what` is "field" or "query key".
std::optional<QString> compareNames(const FieldShape& shape, const FormFields& received, const QString& what,
                                    const QString& script)
{
    // Counted up front, so that a repeat is reported at the first occurrence of the name.
    QHash<QString, int> counts;
    for (const FormField& field : received)
        ++counts[field.name];
    // Missing names are reported before unexpected ones, whatever order the request has.
    for (const FieldRule& rule : shape.required) {
        if (!counts.contains(rule.name))
            return u"strict: missing %1 '%2' for %3"_s.arg(what, rule.name, script);
    }
    for (const FormField& field : received) {
        const FieldRule* rule = shape.find(field.name);
        if (!rule)
            return u"strict: unexpected %1 '%2' for %3"_s.arg(what, field.name, script);
        // Only rules with a maxRepeat of 1 are held to a count here; a rule with a higher limit
        // may repeat.
        if (rule->maxRepeat == 1 && counts.value(field.name) > 1)
            return u"strict: %1 '%2' repeated for %3"_s.arg(what, field.name, script);
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> StrictCheck::difference(const ScriptContract& contract, const IncomingRequest& request,
                                               const FormFields& query, const FormFields& fields)
{
    const QString& script = contract.script;
    // Comes first because the later checks branch on the contract's method and rely on the request
    // having the same one.
    if (request.method != contract.methodName())
        return u"strict: %1 instead of %2 for %3"_s.arg(request.method, contract.methodName(), script);

    if (contract.method == ScriptContract::Method::Put && request.hasFormContentType())
        return u"strict: form body on PUT script %1"_s.arg(script);
    // An empty body needs no Content-Type, which lets scripts without fields, such as
    // tab_list.php, be posted bare.
    if (contract.method == ScriptContract::Method::Post && !request.body.isEmpty() && !request.hasFormContentType())
        return u"strict: body of %1 is not form-encoded (Content-Type '%2')"_s.arg(
            script, QString::fromLatin1(request.contentType()));

    // The query list becomes the required part of a shape with no optional names, so a missing key
    // and an extra key are both differences.
    if (auto problem = compareNames(FieldShape{contract.query, {}}, query, u"query key"_s, script))
        return problem;
    // Measuring against the closest shape keeps the message useful: a history request with `after`
    // but no `page` is told about `page`, not about `before`.
    if (contract.method == ScriptContract::Method::Post)
        return compareNames(contract.closestShape(fields), fields, u"field"_s, script);
    return std::nullopt;
}
