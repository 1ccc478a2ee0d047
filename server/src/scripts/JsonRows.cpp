/*
 * Converts SQL results to JSON by column alias and value type. all() steps through a query and
 * hands each row to object(), which sends columns not listed as booleans or addresses through
 * value().
 */
#include "JsonRows.h"
#include "core/PublicUrls.h"

#include <QSqlRecord>

QJsonValue JsonRows::value(const QVariant& value)
{
    // Tested before the type, since a NULL integer still has an integer type and would turn into
    // 0.
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Bool: // PostgreSQL's comparisons; SQLite gives 0/1
        return value.toBool() ? 1 : 0;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toLongLong();
    case QMetaType::Double:
        return value.toDouble();
    default:
        return value.toString();
    }
}

QJsonObject JsonRows::object(const QSqlQuery& query, const PublicUrls& urls, const Columns& columns)
{
    QJsonObject object;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i);
        const QVariant raw = query.value(i);
        // Listed columns bypass value(), so a NULL here gives false instead of an empty string.
        if (columns.booleans.contains(name))
            object.insert(name, raw.toLongLong() != 0);
        else if (columns.urls.contains(name))
            object.insert(name, urls.absolute(raw.toString()));
        else
            object.insert(name, value(raw));
    }
    return object;
}

QJsonArray JsonRows::all(QSqlQuery& query, const PublicUrls& urls, const Columns& columns)
{
    QJsonArray rows;
    // Starts with the next row, so the caller must not have stepped the query already, or that row
    // is lost.
    while (query.next())
        rows.append(object(query, urls, columns));
    return rows;
}
