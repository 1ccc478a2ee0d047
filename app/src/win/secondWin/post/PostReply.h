#pragma once

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// Reads the members of doctor_article_details.php that the post editors put
// into their forms. Members of another JSON type count as absent.
namespace PostReply {
// The post's title; nullopt when the reply holds no post.
[[nodiscard]] std::optional<QString> title(const QJsonObject& reply);
// A text member; empty when absent.
[[nodiscard]] QString text(const QJsonObject& reply, const QString& key);
// `thumbid`: 0 when absent or not a positive id.
[[nodiscard]] uint thumbId(const QJsonObject& reply);
// `picturelist`: each element's `id` and `url`, in order; elements without
// a usable id are left out.
[[nodiscard]] QList<QPair<uint, QString>> pictures(const QJsonObject& reply);
// A positive id that fits a picture id; 0 otherwise.
[[nodiscard]] uint pictureId(const QJsonObject& object, const QString& key);
} // namespace PostReply
