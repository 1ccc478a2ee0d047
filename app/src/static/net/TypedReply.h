#pragma once

#include "static/GetNetData.h"

#include <functional>
#include <utility>

// A callback that receives a script's reply parsed into its struct. Every
// reply struct has `static Reply parse(const QJsonObject&)`, which never
// fails: a member it cannot use keeps the struct's default.
template <class Reply> using ReplyOk = std::function<void(const Reply&)>;

// An endpoint call waiting for its lifetime and callbacks.
template <class Reply> using ReplyCall = std::function<void(Lifetime, ReplyOk<Reply>, GetNetData::Fail)>;

// Returns the request client's callback that parses the reply into `Reply`
// and hands it to `ok`; an empty `ok` gives an empty callback.
template <class Reply> GetNetData::Ok parsedInto(ReplyOk<Reply> ok)
{
    if (!ok)
        return {};
    return [ok = std::move(ok)](const QJsonObject& reply) { ok(Reply::parse(reply)); };
}
