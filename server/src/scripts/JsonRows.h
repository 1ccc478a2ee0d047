#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QSqlQuery>
#include <QStringList>

class PublicUrls;

// Turns result rows into reply objects: each column (named by its SQL alias) becomes
// a member. NULL becomes "", listed columns become true/false or absolute addresses.
class JsonRows {
public:
    struct Columns {
        QStringList booleans;
        QStringList urls;
    };

    static QJsonObject object(const QSqlQuery& query, const PublicUrls& urls, const Columns& columns = {});
    static QJsonArray all(QSqlQuery& query, const PublicUrls& urls, const Columns& columns = {});
    static QJsonValue value(const QVariant& value);
};
