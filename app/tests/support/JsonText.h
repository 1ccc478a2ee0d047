#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

// `object` as a server sends it: compact JSON text.
inline QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
