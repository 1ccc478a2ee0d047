#pragma once

#include "static/net/ColumnReplies.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QList>

// How a post's stored pictures (id and address) are kept in its draft.
class PictureDraftValue {
public:
    PictureDraftValue() = delete;

    [[nodiscard]] static QJsonValue of(const ColumnReplies::Picture& picture);
    [[nodiscard]] static ColumnReplies::Picture picture(const QJsonValue& value);
    [[nodiscard]] static QJsonArray ofList(const QList<ColumnReplies::Picture>& pictures);
    [[nodiscard]] static QList<ColumnReplies::Picture> list(const QJsonValue& value);
};
