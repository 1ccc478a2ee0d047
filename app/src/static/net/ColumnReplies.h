#pragma once

#include "ReplyRows.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The replies of the column's scripts (ColumnEndpoints), parsed.
namespace ColumnReplies {

// One post of a list, as its row shows it.
struct Post {
    qint64 id = 0;
    QString title, abstract, thumb, sharelink, qrcode;
    int good = 0;
    QString date; // the part of `datetime` before its first blank

    static Post parse(const QJsonObject& entry);
};

// doctor_article_list.php: the posts of one kind, in the server's order.
using PostList = ResultList<Post>;

// A stored picture: a positive id that fits a picture id, and its address.
struct Picture {
    uint id = 0;
    QString url;

    bool operator==(const Picture&) const = default;
};

// doctor_article_details.php: what the post editors and the sound rows load.
struct PostDetails {
    std::optional<QString> title; // nullopt: the reply holds no post
    QString content, link, thumb;
    uint thumbId = 0;        // 0: none or unusable
    QList<Picture> pictures; // the blog's, in order; those without a usable id left out

    static PostDetails parse(const QJsonObject& reply);
};

// add_picture.php: the picture the server stored.
struct StoredPicture {
    std::optional<Picture> picture; // nullopt: no usable `id` or no text `picture`

    static StoredPicture parse(const QJsonObject& reply);
};

// upload_voice.php: whether the server stored the recording, and where. Sent
// outside the request client, so its `result` is read here.
struct StoredVoice {
    bool stored = false;
    QString url; // empty unless stored with a text `url`

    static StoredVoice parse(const QJsonObject& reply);
};

} // namespace ColumnReplies
