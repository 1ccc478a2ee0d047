/*
 * Reads members of a decoded JSON object according to their JSON type. The strict readers give
 * nullopt for a missing, null or differently typed member, and shownOf() and idOf() build on them
 * by trying the text first and the number second. countOf() looks at the raw value itself, since
 * it must come to an int in every case.
 */
#include "ReplyMember.h"

#include <QJsonValue>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Above this a double no longer holds every whole number.
constexpr double LARGEST_EXACT_WHOLE = 9007199254740992.0; // 2^53

int clampToInt(double value)
{
    // NaN would pass through std::clamp unchanged, and converting it to int is undefined.
    if (std::isnan(value))
        return 0;
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    // Clamped before the conversion, which is undefined for a double outside int's range: 3e9
    // gives 2147483647, and -2.7 gives -2.
    return int(std::trunc(std::clamp(value, lo, hi)));
}
} // namespace

std::optional<QString> ReplyMember::textOf(const QJsonObject& reply, const QString& key)
{
    const QJsonValue value = reply.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<double> ReplyMember::numberOf(const QJsonObject& reply, const QString& key)
{
    const QJsonValue value = reply.value(key);
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    return value.toDouble();
}

std::optional<QJsonArray> ReplyMember::listOf(const QJsonObject& reply, const QString& key)
{
    const QJsonValue value = reply.value(key);
    if (!value.isArray())
        return std::nullopt;
    return value.toArray();
}

std::optional<QJsonObject> ReplyMember::objectOf(const QJsonObject& reply, const QString& key)
{
    const QJsonValue value = reply.value(key);
    if (!value.isObject())
        return std::nullopt;
    return value.toObject();
}

std::optional<QString> ReplyMember::shownOf(const QJsonObject& reply, const QString& key)
{
    // An empty text counts as found here, unlike in idOf().
    if (std::optional<QString> text = textOf(reply, key))
        return text;
    if (const std::optional<double> number = numberOf(reply, key))
        return QVariant(*number).toString();
    return std::nullopt;
}

QString ReplyMember::shownOrEmpty(const QJsonObject& reply, const QString& key)
{
    return shownOf(reply, key).value_or(QString());
}

std::optional<QString> ReplyMember::idOf(const QJsonObject& reply, const QString& key)
{
    if (std::optional<QString> text = textOf(reply, key))
        return text->isEmpty() ? std::nullopt : text;
    const std::optional<double> number = numberOf(reply, key);
    // 12.0 passes and 12.5 is refused; 2^53 itself still passes.
    if (!number || std::trunc(*number) != *number || std::abs(*number) > LARGEST_EXACT_WHOLE)
        return std::nullopt;
    // Format 'f' without decimals keeps all digits: 12345678 stays as it is, where the default
    // format would give 1.23457e+07.
    return QString::number(*number, 'f', 0);
}

int ReplyMember::countOf(const QJsonObject& reply, const QString& key)
{
    const QJsonValue value = reply.value(key);
    if (value.isDouble())
        return clampToInt(value.toDouble());
    if (value.isString()) {
        bool ok = false;
        // " 12.9 " gives 12, while "12a" fails to parse as a whole and gives 0.
        const double number = value.toString().trimmed().toDouble(&ok);
        return ok ? clampToInt(number) : 0;
    }
    return 0;
}
