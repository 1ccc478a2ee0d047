#pragma once

#include "AcceptedReply.h"
#include "ColumnReplies.h"
#include "TypedReply.h"
#include "static/GetNetData.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The doctor's column: post lists, post details, saving and deleting posts,
// and the uploads their pictures and recordings go through first.
class ColumnEndpoints {
public:
    using Fail = GetNetData::Fail;

    // Post kind code, sent as `cid` and `type`.
    enum class PostKind { Blog = 1, Sound = 2, Video = 3 };

    // A post as its editor holds it. Which fields go out follows from the kind:
    // `thumb` for blogs and videos, `picturelist[]` for blogs only.
    struct ArticleFields {
        PostKind kind = PostKind::Blog;
        QString title;
        QString content;          // the blog body; empty for the other kinds
        QString link;             // blog jump link, video address or MP3 address
        qint64 thumb = 0;         // thumbnail picture id; 0 is none
        QList<qint64> pictureIds; // in row order
    };

    ColumnEndpoints() = delete;

    // doctor_article_list.php: every post of one kind.
    static void articleList(PostKind kind, Lifetime context, ReplyOk<ColumnReplies::PostList> ok, Fail fail = {},
                            Overlay overlay = Overlay::Show);
    // doctor_article_details.php
    static void articleDetails(qint64 aid, Lifetime context, ReplyOk<ColumnReplies::PostDetails> ok, Fail fail = {});
    // add_article.php
    static void addArticle(const ArticleFields& article, Lifetime context, ReplyOk<AcceptedReply> ok, Fail fail = {});
    // modify_article.php: only a video states its kind again (did, type, aid, …).
    static void modifyArticle(qint64 aid, const ArticleFields& article, Lifetime context, ReplyOk<AcceptedReply> ok,
                              Fail fail = {});
    // delete_article.php
    static void deleteArticle(qint64 aid, Lifetime context, ReplyOk<AcceptedReply> ok, Fail fail = {});
    // add_picture.php: one JPEG.
    static void addPicture(const QByteArray& jpeg, Lifetime context, ReplyOk<ColumnReplies::StoredPicture> ok,
                           Fail fail = {});
    // upload_voice.php, sent outside the request client: no overlay, no time-out,
    // no toast. `done` runs once while `context` lives, also when nothing was
    // stored; a transfer without a reply or a reply that does not decode
    // reports not stored.
    static void uploadVoice(const QByteArray& mp3, Lifetime context, ReplyOk<ColumnReplies::StoredVoice> done);

private:
    static void addPostFields(FormFields& fields, const ArticleFields& article, bool withType);
    static void post(const QString& url, const FormFields& fields, Lifetime context, GetNetData::Ok ok, Fail fail,
                     Overlay overlay = Overlay::Show);
    static void voiceReplied(const QByteArray& body, const ReplyOk<ColumnReplies::StoredVoice>& done);
};
