/*
 * Keeps the latest requests in memory as JSON objects. record decodes and masks a request before
 * it takes the lock, so worker threads wait for each other just during the append; entries copies
 * the list under the same lock.
 */
#include "Journal.h"
#include "FormCodec.h"
#include "IncomingRequest.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// GET /_journal answers without a session, so secrets never enter the journal.
bool isSecret(const QString& name)
{
    // Matches any part of the name in any case, so "oldPassword" and "password2" are masked too.
    return name.contains(u"password"_s, Qt::CaseInsensitive);
}

QJsonArray pairs(const FormFields& fields)
{
    // Pairs in an array keep the order and repeated names, which a JSON object would lose.
    QJsonArray array;
    for (const FormField& field : fields)
        array.append(QJsonArray{field.name, isSecret(field.name) ? u"***"_s : field.value});
    return array;
}

FormFields bodyFields(const IncomingRequest& request)
{
    // Raw uploads (JPEG, MP3) are not forms; a POST body without a content type may be.
    if (request.body.isEmpty() || !(request.hasFormContentType() || request.method == u"POST"_s))
        return {};
    return FormCodec::decode(request.body, nullptr).value_or(FormFields());
}

} // namespace

void Journal::record(const IncomingRequest& request)
{
    // A malformed query or form is recorded as an empty list; bodySize still shows that a body
    // came.
    QJsonObject entry{
        {u"method"_s, request.method},
        {u"path"_s, request.path},
        {u"query"_s, pairs(request.query().value_or(FormFields()))},
        {u"fields"_s, pairs(bodyFields(request))},
        {u"bodySize"_s, qint64(request.body.size())},
        {u"contentType"_s, QString::fromLatin1(request.contentType())},
    };
    const QMutexLocker lock(&m_mutex);
    if (m_entries.size() >= MaxEntries)
        m_entries.removeFirst();
    m_entries.append(std::move(entry));
}

QJsonArray Journal::entries() const
{
    const QMutexLocker lock(&m_mutex);
    QJsonArray array;
    for (const QJsonObject& entry : m_entries)
        array.append(entry);
    return array;
}

void Journal::clear()
{
    const QMutexLocker lock(&m_mutex);
    m_entries.clear();
}
