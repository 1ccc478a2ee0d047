#pragma once

#include "http/FormField.h"

#include <QString>
#include <optional>

class IncomingRequest;

// The posted fields of a web page's form, or an error text when the body is too
// large or not form-encoded.
class PageForm {
public:
    static PageForm from(const IncomingRequest& request);

    bool valid() const { return m_error.isEmpty(); }
    const QString& error() const { return m_error; }
    QString value(const QString& name) const;

    static constexpr qint64 MaxBytes = 64 * 1024;

private:
    FormFields m_fields;
    QString m_error;
};
