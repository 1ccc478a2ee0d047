#pragma once

#include "ReplyMember.h"

#include <QJsonObject>
#include <QLatin1String>
#include <QString>

#include <initializer_list>
#include <utility>

// Fills the fields of a reply struct from its members, many at a time.
class ReplyFields {
public:
    template <class Parsed> using Shown = std::pair<QString Parsed::*, const char*>;

    ReplyFields() = delete;

    // Sets each listed field of `parsed` to its member of `reply` as shown:
    // a text or a number as it came, else the empty text.
    template <class Parsed>
    static void setShown(Parsed& parsed, const QJsonObject& reply, std::initializer_list<Shown<Parsed>> fields)
    {
        for (const auto& [field, key] : fields)
            parsed.*field = ReplyMember::shownOrEmpty(reply, QLatin1String(key));
    }
};
