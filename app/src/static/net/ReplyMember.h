#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// Typed reads of a reply's members. A member of another JSON type than the
// one asked for counts as absent, so an object where a text belongs never
// turns into an empty text that looks like an answer. Truth tests of members
// keep GetNetData::isTrue, and `result` GetNetData::isSuccess.
class ReplyMember {
public:
    ReplyMember() = delete;

    // A JSON text.
    [[nodiscard]] static std::optional<QString> textOf(const QJsonObject& reply, const QString& key);
    // A finite JSON number.
    [[nodiscard]] static std::optional<double> numberOf(const QJsonObject& reply, const QString& key);
    [[nodiscard]] static std::optional<QJsonArray> listOf(const QJsonObject& reply, const QString& key);
    [[nodiscard]] static std::optional<QJsonObject> objectOf(const QJsonObject& reply, const QString& key);

    // A text or a number, as the user sees it: texts as they came, numbers in
    // their shortest form (12, 2.5).
    [[nodiscard]] static std::optional<QString> shownOf(const QJsonObject& reply, const QString& key);
    // shownOf with absence read as the empty text, for labels.
    [[nodiscard]] static QString shownOrEmpty(const QJsonObject& reply, const QString& key);

    // An identifier: a non-empty text, or a whole number written without
    // fraction or exponent. Numbers beyond 2^53 are refused, their digits
    // being lost in the reply's decoding already.
    [[nodiscard]] static std::optional<QString> idOf(const QJsonObject& reply, const QString& key);

    // A count as a reply carries it: a fraction is cut, a text of digits is
    // read as its number, anything else (missing, null) gives 0; clamped to int.
    [[nodiscard]] static int countOf(const QJsonObject& reply, const QString& key);
};
