#pragma once

#include <QJsonObject>

class PostInput;
class ScriptCall;

// The doctor's column posts and their uploads: doctor_article_list.php,
// doctor_article_details.php, add_article.php, modify_article.php,
// delete_article.php, add_picture.php, upload_voice.php.
class ArticleScripts {
public:
    static QJsonObject list(ScriptCall& call);
    static QJsonObject details(ScriptCall& call);
    static QJsonObject add(ScriptCall& call);
    static QJsonObject modify(ScriptCall& call);
    static QJsonObject remove(ScriptCall& call);
    static QJsonObject addPicture(ScriptCall& call);
    static QJsonObject uploadVoice(ScriptCall& call);

    // Addresses of a post's public page and QR-code picture, server-relative.
    static QString sharePath(qint64 postId);
    static QString qrCodePath(qint64 postId);

private:
    static qint64 ownPost(const ScriptCall& call);
    static void savePictures(const ScriptCall& call, qint64 postId, const PostInput& input);
};
