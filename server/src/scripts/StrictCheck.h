#pragma once

#include "http/FormField.h"

#include <QString>
#include <optional>

class IncomingRequest;
struct ScriptContract;

// --strict: the first way a request differs from the contract of its script
// (method, body encoding, query keys, field names), or nothing when it matches.
class StrictCheck {
public:
    static std::optional<QString> difference(const ScriptContract& contract, const IncomingRequest& request,
                                             const FormFields& query, const FormFields& fields);
};
