#pragma once

#include <QList>
#include <QString>

class ScriptCall;

// The fields of add_article.php / modify_article.php, judged against the post's kind
// and the doctor's own uploads: a post may only show pictures its doctor uploaded.
class PostInput {
public:
    enum Kind { Blog = 1, Sound = 2, Video = 3 };

    // kind comes from the request (add) or from the stored post (modify).
    static PostInput from(const ScriptCall& call, int kind);
    static int kindFrom(qint64 code); // throws Refusal for anything but 1, 2 or 3
    enum class Script { Add, Modify };
    // --strict: which optional fields the app's editors send depends on the kind, which
    // the field names alone cannot tell: `thumb` for blogs and videos only, and on a
    // change `type` from the video editor only. Does nothing on a lenient server.
    static void requireKindFields(const ScriptCall& call, int kind, Script script);

    int kind = Blog;
    QString title;
    QString content;
    QString link;
    QString abstract;
    QString keyword;
    qint64 thumbId = 0; // 0: no thumbnail
    QList<qint64> pictureIds;

private:
    static void requireOwnPicture(const ScriptCall& call, qint64 mediaId, const QString& refusal);
};
