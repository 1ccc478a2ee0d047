#pragma once

#include "ReplyMember.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The object elements of a reply's list member, each parsed into `Row` (a
// struct with `static Row parse(const QJsonObject&)`), in reply order; other
// elements are left out.
template <class Row> QList<Row> rowsOf(const QJsonArray& list)
{
    QList<Row> rows;
    for (const QJsonValue& element : list)
        if (element.isObject())
            rows.append(Row::parse(element.toObject()));
    return rows;
}

// The rows of list member `key`; nullopt when the reply holds no list there.
template <class Row> std::optional<QList<Row>> rowsOf(const QJsonObject& reply, const QString& key)
{
    const std::optional<QJsonArray> list = ReplyMember::listOf(reply, key);
    if (!list)
        return std::nullopt;
    return rowsOf<Row>(*list);
}

// A reply whose `resultlist` holds the rows: those that are objects, in reply
// order; none when the reply holds no list.
template <class Row> struct ResultList {
    QList<Row> rows;

    static ResultList parse(const QJsonObject& reply)
    {
        return {rowsOf<Row>(reply, QStringLiteral("resultlist")).value_or(QList<Row>())};
    }
};
