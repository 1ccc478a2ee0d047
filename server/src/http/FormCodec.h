#pragma once

#include "FormField.h"

#include <QByteArray>
#include <optional>

// application/x-www-form-urlencoded, decoded strictly: a broken percent escape,
// invalid UTF-8, a NUL character or a field without a name is an error rather than
// something silently repaired, so the client learns exactly what was wrong.
class FormCodec {
public:
    static std::optional<FormFields> decode(const QByteArray& encoded, QString* error);
    static QByteArray encode(const FormFields& fields);
};
