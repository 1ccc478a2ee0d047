/*
 * Decodes a posted body once, into fields or an error text, so callers check valid() before
 * reading values.
 */
#include "PageForm.h"
#include "http/FormCodec.h"
#include "http/IncomingRequest.h"

using namespace Qt::Literals::StringLiterals;

PageForm PageForm::from(const IncomingRequest& request)
{
    PageForm form;
    if (request.body.size() > MaxBytes) {
        form.m_error = u"提交的内容过大"_s;
        return form;
    }
    QString problem;
    if (std::optional<FormFields> fields = FormCodec::decode(request.body, &problem))
        form.m_fields = *fields;
    else
        form.m_error = problem;
    return form;
}

QString PageForm::value(const QString& name) const
{
    // A repeated name gives its first field; an unposted name gives an empty string, just like a
    // blank field.
    for (const FormField& field : m_fields) {
        if (field.name == name)
            return field.value;
    }
    return {};
}
