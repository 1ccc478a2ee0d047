#pragma once

#include "static/net/ColumnEndpoints.h"

#include <QJsonObject>

// The replies of the column's and the consultation tab's list and detail
// scripts as the server sends them, asked for through the app's own endpoints
// but read before the app's parsing: what tests compare the screens with. An
// empty object when the request failed.
class ServerReplies {
public:
    ServerReplies() = delete;

    static QJsonObject articleList(ColumnEndpoints::PostKind kind);
    static QJsonObject articleDetails(qint64 aid);
    static QJsonObject doctorMessage();
    static QJsonObject tabList();
    static QJsonObject questionList(qint64 tabid, int page);
    static QJsonObject questionDetails(qint64 id);
};
