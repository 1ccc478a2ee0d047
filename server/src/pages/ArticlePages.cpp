/*
 * Serves a column post to readers: the page with its text, pictures and media, the praise button
 * on it, and a QR code of its share link. Both entry points read the post's id from the query and
 * answer 404 when the post does not exist. Viewing the page raises its read count, while the
 * praise form posts back to the same share path and is answered with a redirect there. The QR code
 * carries that path as an absolute address.
 */
#include "ArticlePages.h"
#include "HtmlPage.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/PublicUrls.h"
#include "core/ServerContext.h"
#include "http/IncomingRequest.h"
#include "qrcode/QrCode.h"
#include "scripts/ArticleScripts.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

// Returns 0 for a missing or malformed id. At most 18 digits are accepted, which always fit in a
// qint64, so the conversion cannot overflow.
qint64 ArticlePages::postId(const IncomingRequest& request, const QString& key)
{
    static const QRegularExpression number(u"^[1-9][0-9]{0,17}$"_s);
    const QString value = request.queryValue(key);
    return number.match(value).hasMatch() ? value.toLongLong() : 0;
}

// Returns finished HTML, or nothing for a post without a link. Kind 2 gets an audio player, kind 3
// a link to watch the video, and the remaining kinds a link to the original article.
QString ArticlePages::media(const ServerContext& context, int kind, const QString& link)
{
    if (link.isEmpty())
        return {};
    const QString address = HtmlPage::escape(context.urls.absolute(link));
    if (kind == 2)
        return u"<audio controls preload=\"none\" src=\"%1\"></audio>"_s.arg(address);
    const QString caption = kind == 3 ? u"观看视频"_s : u"阅读原文"_s;
    return u"<p><a href=\"%1\" rel=\"noopener nofollow\">%2</a></p>"_s.arg(address, caption);
}

void ArticlePages::praise(const ServerContext& context, qint64 id, const QString& address)
{
    const QString today = context.clock.nowText().left(10);
    context.db.transaction([&] {
        // Only today's rows matter for the once-a-day rule, so each praise first clears those of
        // earlier days.
        context.db.run(u"DELETE FROM post_praises WHERE day < ?"_s, {today});
        if (!context.db.exists(u"SELECT 1 FROM posts WHERE id = ?"_s, {id}))
            return;
        const QSqlQuery added =
            context.db.run(u"INSERT INTO post_praises(post_id, address, day) VALUES (?, ?, ?) ON CONFLICT DO NOTHING"_s,
                           {id, address, today});
        // A conflicting insert changes no row, so a repeated praise leaves the total alone. The
        // transaction keeps the praise row and the counter in step.
        if (added.numRowsAffected() == 1)
            context.db.run(u"UPDATE posts SET praise = praise + 1 WHERE id = ?"_s, {id});
    });
}

OutgoingResponse ArticlePages::post(const ServerContext& context, const IncomingRequest& request)
{
    const qint64 id = postId(request, u"id"_s);
    // A POST without a valid id falls through to the lookup below instead of recording a praise.
    if (request.method == u"POST"_s && id > 0) {
        praise(context, id, request.clientAddress);
        return OutgoingResponse::redirect(ArticleScripts::sharePath(id));
    }
    // Selects the count plus one because the stored number is raised only afterwards; the page
    // thus includes the current visit. The left join keeps posts that have no thumbnail.
    QSqlQuery row = context.db.run(uR"(
        SELECT p.kind, p.title, p.content, p.link, substr(p.created_at, 1, 10), p.praise, p.read_count + 1,
               d.name, d.title, d.hospital, COALESCE(tm.url_path, '')
        FROM posts p JOIN doctors d ON d.id = p.doctor_id LEFT JOIN media tm ON tm.id = p.thumb_media_id
        WHERE p.id = ?)"_s,
                                   {id});
    if (!row.next())
        return HtmlPage::notice(u"专栏文章"_s, u"文章不存在或已被删除。"_s, 404);
    // The increment happens inside the database, so simultaneous visits do not overwrite each
    // other's count.
    context.db.run(u"UPDATE posts SET read_count = read_count + 1 WHERE id = ?"_s, {id});

    const int kind = row.value(0).toInt();
    QString body = u"<p class=\"muted\">%1 · %2 %3 · %4</p>"_s.arg(
        HtmlPage::escape(row.value(4).toString()), HtmlPage::escape(row.value(7).toString()),
        HtmlPage::escape(row.value(8).toString()), HtmlPage::escape(row.value(9).toString()));
    // The thumbnail is shown for kind 3 only, as a still above the video link.
    if (kind == 3 && !row.value(10).toString().isEmpty())
        body += u"<p><img src=\"%1\" alt=\"\"></p>"_s.arg(
            HtmlPage::escape(context.urls.absolute(row.value(10).toString())));
    body += HtmlPage::paragraph(row.value(2).toString());
    QSqlQuery pictures = context.db.run(
        u"SELECT m.url_path FROM post_pictures pp JOIN media m ON m.id = pp.media_id WHERE pp.post_id = ? "
        u"ORDER BY pp.position"_s,
        {id});
    QString gallery;
    while (pictures.next())
        gallery +=
            u"<img src=\"%1\" alt=\"\">"_s.arg(HtmlPage::escape(context.urls.absolute(pictures.value(0).toString())));
    if (!gallery.isEmpty())
        body += u"<div class=\"pictures\">%1</div>"_s.arg(gallery);
    body += media(context, kind, row.value(3).toString());
    body += u"<p class=\"muted\">阅读 %1 · 赞 %2</p>"_s.arg(row.value(6).toLongLong()).arg(row.value(5).toLongLong());
    body += u"<form method=\"post\" action=\"%1\"><button type=\"submit\">赞一下</button></form>"_s.arg(
        HtmlPage::escape(ArticleScripts::sharePath(id)));
    return HtmlPage::response(row.value(1).toString(), HtmlPage::card(body));
}

OutgoingResponse ArticlePages::qrCode(const ServerContext& context, const IncomingRequest& request)
{
    const qint64 id = postId(request, u"aid"_s);
    // Checked first, so that no code is drawn for a post that does not exist.
    if (!context.db.exists(u"SELECT 1 FROM posts WHERE id = ?"_s, {id}))
        return HtmlPage::notice(u"二维码"_s, u"文章不存在或已被删除。"_s, 404);
    const QByteArray png = QrCode::png(context.urls.absolute(ArticleScripts::sharePath(id)));
    // The picture is the same for every reader, so shared caches may keep it for an hour.
    return OutgoingResponse::bytes(png, "image/png").withHeader("Cache-Control", "public, max-age=3600");
}
