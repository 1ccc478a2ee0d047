#pragma once

#include "static/net/TypedReply.h"

#include <QJsonObject>

// The reply of a script that stores or sends something: the request client
// has already checked `result`, and nothing else in it is read.
struct AcceptedReply {
    static AcceptedReply parse(const QJsonObject&) { return {}; }
};
