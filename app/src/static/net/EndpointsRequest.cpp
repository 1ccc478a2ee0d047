/*
 * Builds the common parts of requests and passes them to GetNetData::send(), as a form POST or as
 * a raw PUT with its ids in the address. Both address helpers start a query with "?", so they
 * expect a `url` that has none and cannot be chained.
 */
#include "EndpointsRequest.h"

#include "static/GlobalConstant.h"

#include <QRandomGenerator>
#include <QUrl>

const QString& EndpointsRequest::doctorId()
{
    return GlobalConstant::myDoctorID;
}

FormFields EndpointsRequest::doctorForm()
{
    return FormFields().add(QStringLiteral("did"), doctorId());
}

void EndpointsRequest::addSource(FormFields& fields)
{
    // A null text means the opening reply has not named a source yet.
    if (!GlobalConstant::mySource.isNull())
        fields.add(QStringLiteral("source"), GlobalConstant::mySource);
}

QString EndpointsRequest::withRandom(const QString& url)
{
    // Fixed notation: never an exponent, and never rounded up to 1.
    const double r = QRandomGenerator::global()->generateDouble();
    return url + QStringLiteral("?rand=") + QString::number(r, 'f', 16);
}

QString EndpointsRequest::withQuery(const QString& url, const Query& query)
{
    QString text;
    for (const auto& [key, value] : query) {
        // The first pair opens the query and later ones join it: uid 7 and did 3 give
        // "?uid=7&did=3". An empty Query leaves the address as it was. Encoding turns an "&"
        // inside a value into %26, so it cannot start a new pair.
        text += text.isEmpty() ? QLatin1Char('?') : QLatin1Char('&');
        text += QString::fromLatin1(QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value));
    }
    return url + text;
}

void EndpointsRequest::post(const QString& url, const FormFields& fields, Overlay overlay, Lifetime context, Ok ok,
                            Fail fail)
{
    GetNetData::send(url, fields, context, std::move(ok), std::move(fail), overlay, Method::Post);
}

void EndpointsRequest::upload(const QString& url, const Query& query, const QByteArray& body, Lifetime context, Ok ok,
                              Fail fail)
{
    GetNetData::send(withQuery(url, query), body, context, std::move(ok), std::move(fail), Overlay::Show, Method::Put);
}
