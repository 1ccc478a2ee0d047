/*
 * Lists, shows and edits the session doctor's posts and stores the files they use. Scripts that
 * take an existing post go through ownPost() first, and their later statements rely on that check
 * and filter by post id alone. add() and modify() share one path: settle the kind, check the
 * fields it requires, read the input, then write the post and its pictures in one transaction.
 * Uploads are stored separately and return the media id and address.
 */
#include "ArticleScripts.h"
#include "JsonRows.h"
#include "Paging.h"
#include "PostInput.h"
#include "ScriptCall.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/PublicUrls.h"
#include "core/Refusal.h"
#include "core/ServerContext.h"
#include "media/MediaStore.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QVariant nullableId(qint64 id)
{
    // Zero or less means no media and becomes a typed NULL. The LEFT JOIN on media then finds no
    // row, and the queries return an empty thumb path.
    return id > 0 ? QVariant(id) : QVariant(QMetaType(QMetaType::LongLong));
}

} // namespace

QString ArticleScripts::sharePath(qint64 postId)
{
    return u"/quorina/html/article.php?id=%1"_s.arg(postId);
}

QString ArticleScripts::qrCodePath(qint64 postId)
{
    // This page takes the post as aid, while the article page takes id.
    return u"/quorina/html/qrcode.php?aid=%1"_s.arg(postId);
}

qint64 ArticleScripts::ownPost(const ScriptCall& call)
{
    const qint64 aid = call.integer(u"aid"_s);
    // A missing post and another doctor's post get the same refusal, so the answer does not reveal
    // which ids exist.
    if (!call.db().exists(u"SELECT 1 FROM posts WHERE id = ? AND doctor_id = ?"_s, {aid, call.doctorId()}))
        throw Refusal(u"没有找到该文章"_s);
    return aid;
}

QJsonObject ArticleScripts::list(ScriptCall& call)
{
    const int kind = PostInput::kindFrom(call.integer(u"cid"_s));
    const Paging paging = Paging::from(call);
    // A post without an abstract shows the first 60 characters of its content, trimmed. The id as
    // second sort key gives posts of the same second a fixed order; without it, paging could
    // repeat or skip one.
    QSqlQuery rows = call.db().run(uR"(
        SELECT p.id AS id, p.title AS title,
               CASE WHEN p.abstract <> '' THEN p.abstract ELSE trim(substr(p.content, 1, 60)) END AS abstract,
               COALESCE(tm.url_path, '') AS thumb, p.praise AS good, p.read_count AS readcount,
               p.created_at AS datetime
        FROM posts p LEFT JOIN media tm ON tm.id = p.thumb_media_id
        WHERE p.doctor_id = ? AND p.kind = ?
        ORDER BY p.created_at DESC, p.id DESC
        LIMIT ? OFFSET ?)"_s,
                                   {call.doctorId(), kind, paging.limit(), paging.offset()});
    const PublicUrls& urls = call.context().urls;
    QJsonArray list;
    while (rows.next()) {
        QJsonObject row = JsonRows::object(rows, urls, {.urls = {u"thumb"_s}});
        // toInteger() needs a JSON number, so the query must not cast id to text: a string would
        // read as 0 and both links would point to post 0.
        const qint64 id = row.value(u"id"_s).toInteger();
        row.insert(u"sharelink"_s, urls.absolute(sharePath(id)));
        row.insert(u"qrcode"_s, urls.absolute(qrCodePath(id)));
        list.append(row);
    }
    return {{u"resultlist"_s, list}};
}

QJsonObject ArticleScripts::details(ScriptCall& call)
{
    const qint64 aid = ownPost(call);
    QSqlQuery row = call.db().run(uR"(
        SELECT p.id AS id, p.kind AS type, p.title AS title, p.content AS content, p.link AS link,
               p.abstract AS abstract, p.keyword AS keyword,
               COALESCE(p.thumb_media_id, 0) AS thumbid, COALESCE(tm.url_path, '') AS thumb,
               p.praise AS good, p.created_at AS datetime
        FROM posts p LEFT JOIN media tm ON tm.id = p.thumb_media_id
        WHERE p.id = ?)"_s,
                                  {aid});
    // Moves onto the row that ownPost() has just confirmed. The LEFT JOIN keeps the row when the
    // post has no thumb.
    row.next();
    QJsonObject reply = JsonRows::object(row, call.context().urls, {.urls = {u"thumb"_s, u"link"_s}});
    QSqlQuery pictures =
        call.db().run(u"SELECT m.id AS id, m.url_path AS url FROM post_pictures pp JOIN media m ON m.id = pp.media_id "
                      u"WHERE pp.post_id = ? ORDER BY pp.position"_s,
                      {aid});
    reply.insert(u"picturelist"_s, JsonRows::all(pictures, call.context().urls, {.urls = {u"url"_s}}));
    reply.insert(u"sharelink"_s, call.context().urls.absolute(sharePath(aid)));
    return reply;
}

void ArticleScripts::savePictures(const ScriptCall& call, qint64 postId, const PostInput& input)
{
    // The list is replaced whole: old rows go first, then each id is stored with its index. Ids 7
    // and 3 get positions 0 and 1, and details() returns them in that order. Callers run this
    // inside their transaction, so a failed insert does not leave the post with half a list.
    call.db().run(u"DELETE FROM post_pictures WHERE post_id = ?"_s, {postId});
    for (int position = 0; position < input.pictureIds.size(); ++position)
        call.db().run(u"INSERT INTO post_pictures(post_id, media_id, position) VALUES (?, ?, ?)"_s,
                      {postId, input.pictureIds[position], position});
}

QJsonObject ArticleScripts::add(ScriptCall& call)
{
    const int kind = PostInput::kindFrom(call.integer(u"type"_s));
    PostInput::requireKindFields(call, kind, PostInput::Script::Add);
    const PostInput input = PostInput::from(call, kind);
    // Read once, so created_at and updated_at of a new post are equal.
    const QString now = call.context().clock.nowText();
    qint64 id = 0;
    call.db().transaction([&] {
        id = call.db().insert(
            u"INSERT INTO posts(doctor_id, kind, title, content, link, abstract, keyword, thumb_media_id, "
            u"created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {call.doctorId(), input.kind, input.title, input.content, input.link, input.abstract, input.keyword,
             nullableId(input.thumbId), now, now});
        savePictures(call, id, input);
    });
    return {{u"id"_s, id}};
}

QJsonObject ArticleScripts::modify(ScriptCall& call)
{
    const qint64 aid = ownPost(call);
    // The kind comes from the stored post, not from the request, and decides which fields are
    // required.
    const int kind = call.db().scalar(u"SELECT kind FROM posts WHERE id = ?"_s, {aid}).toInt();
    PostInput::requireKindFields(call, kind, PostInput::Script::Modify);
    // The type may be left out; if sent, it has to match the stored kind, because the UPDATE below
    // does not write that column.
    if (call.has(u"type"_s) && PostInput::kindFrom(call.integer(u"type"_s)) != kind)
        throw Refusal(u"不能修改文章的类型"_s);
    // The editors always send the whole post: a missing thumb or picture list means none.
    const PostInput input = PostInput::from(call, kind);
    // Post and pictures change together. A missing thumb arrives as no id and clears the column
    // through nullableId().
    call.db().transaction([&] {
        call.db().run(u"UPDATE posts SET title = ?, content = ?, link = ?, abstract = ?, keyword = ?, "
                      u"thumb_media_id = ?, updated_at = ? WHERE id = ?"_s,
                      {input.title, input.content, input.link, input.abstract, input.keyword, nullableId(input.thumbId),
                       call.context().clock.nowText(), aid});
        savePictures(call, aid, input);
    });
    return {};
}

QJsonObject ArticleScripts::remove(ScriptCall& call)
{
    // ownPost() runs while the bind list is built, so for a foreign post it throws before the
    // DELETE is executed.
    call.db().run(u"DELETE FROM posts WHERE id = ?"_s, {ownPost(call)});
    return {};
}

QJsonObject ArticleScripts::addPicture(ScriptCall& call)
{
    // Checked before the body is stored, so a refused call leaves no file.
    call.requireDoctorDirection();
    // Nothing here ties the picture to a post. That happens when a post is saved with the id in
    // its picture list.
    const MediaStore::Stored stored = call.context().media.store(MediaStore::Kind::Jpeg, call.body(), call.doctorId());
    return {{u"id"_s, stored.id}, {u"picture"_s, call.context().urls.absolute(stored.urlPath)}};
}

QJsonObject ArticleScripts::uploadVoice(ScriptCall& call)
{
    const MediaStore::Stored stored = call.context().media.store(MediaStore::Kind::Mp3, call.body(), call.doctorId());
    return {{u"id"_s, stored.id}, {u"url"_s, call.context().urls.absolute(stored.urlPath)}};
}
