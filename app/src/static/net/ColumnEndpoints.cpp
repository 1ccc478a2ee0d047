#include "ColumnEndpoints.h"

#include "EndpointsRequest.h"
#include "static/GlobalConstant.h"

#include <QJsonDocument>

using R = EndpointsRequest;

void ColumnEndpoints::articleList(PostKind kind, Lifetime context, ReplyOk<ColumnReplies::PostList> ok, Fail fail,
                                  Overlay overlay)
{
    const FormFields fields = R::doctorForm()
                                  .add(QStringLiteral("cid"), int(kind))
                                  .add(QStringLiteral("page"), 1)
                                  .add(QStringLiteral("amount"), R::WHOLE_LIST);
    post(GlobalConstant::nDoctorArticleListURL, fields, context, parsedInto(std::move(ok)), std::move(fail), overlay);
}

void ColumnEndpoints::articleDetails(qint64 aid, Lifetime context, ReplyOk<ColumnReplies::PostDetails> ok, Fail fail)
{
    const FormFields fields = FormFields().add(QStringLiteral("aid"), aid).add(QStringLiteral("did"), R::doctorId());
    post(GlobalConstant::nDoctorArticleDetailsURL, fields, context, parsedInto(std::move(ok)), std::move(fail));
}

void ColumnEndpoints::addArticle(const ArticleFields& article, Lifetime context, ReplyOk<AcceptedReply> ok, Fail fail)
{
    FormFields fields = R::doctorForm();
    addPostFields(fields, article, true);
    post(GlobalConstant::nDoctorAddArticleURL, fields, context, parsedInto(std::move(ok)), std::move(fail));
}

void ColumnEndpoints::modifyArticle(qint64 aid, const ArticleFields& article, Lifetime context,
                                    ReplyOk<AcceptedReply> ok, Fail fail)
{
    FormFields fields = R::doctorForm();
    // Only the video editor states the kind again, before the post's id.
    if (article.kind == PostKind::Video)
        fields.add(QStringLiteral("type"), int(article.kind));
    fields.add(QStringLiteral("aid"), aid);
    addPostFields(fields, article, false);
    post(GlobalConstant::nDoctorModifyArticleURL, fields, context, parsedInto(std::move(ok)), std::move(fail));
}

void ColumnEndpoints::deleteArticle(qint64 aid, Lifetime context, ReplyOk<AcceptedReply> ok, Fail fail)
{
    const FormFields fields = FormFields().add(QStringLiteral("aid"), aid).add(QStringLiteral("did"), R::doctorId());
    post(GlobalConstant::nDoctorDeleteArticleURL, fields, context, parsedInto(std::move(ok)), std::move(fail));
}

void ColumnEndpoints::addPicture(const QByteArray& jpeg, Lifetime context, ReplyOk<ColumnReplies::StoredPicture> ok,
                                 Fail fail)
{
    // This script takes the doctor's id under `uid`.
    const R::Query query{{QStringLiteral("uid"), R::doctorId()},
                         {QStringLiteral("direction"), QString::number(R::DIRECTION_DOCTOR)}};
    R::upload(GlobalConstant::nDoctorPictureSaveURL, query, jpeg, context, parsedInto(std::move(ok)), std::move(fail));
}

void ColumnEndpoints::uploadVoice(const QByteArray& mp3, Lifetime context, ReplyOk<ColumnReplies::StoredVoice> done)
{
    const QString url = R::withQuery(GlobalConstant::nDoctorVoiceSaveURL, {{QStringLiteral("did"), R::doctorId()}});
    HttpReply* reply = Http::instance()->put(QUrl(url), mp3);
    // No reply text at all reads as an empty one: not stored.
    auto finish = [reply, context, done](const QByteArray& body) {
        reply->deleteLater();
        if (context.isAlive())
            voiceReplied(body, done);
    };
    QObject::connect(reply, &HttpReply::finished, reply, [finish](const QByteArray& body, int) { finish(body); });
    QObject::connect(reply, &HttpReply::failed, reply, [finish](const QString&) { finish({}); });
}

void ColumnEndpoints::addPostFields(FormFields& fields, const ArticleFields& article, bool withType)
{
    if (withType)
        fields.add(QStringLiteral("type"), int(article.kind));
    fields.add(QStringLiteral("title"), article.title)
        .add(QStringLiteral("content"), article.content)
        .add(QStringLiteral("link"), article.link);
    if (article.kind != PostKind::Sound)
        fields.add(QStringLiteral("thumb"), article.thumb);
    fields.add(QStringLiteral("abstract"), QString()).add(QStringLiteral("keyword"), QString());
    if (article.kind == PostKind::Blog) {
        for (qint64 id : article.pictureIds)
            fields.add(QStringLiteral("picturelist[]"), id);
    }
}

void ColumnEndpoints::post(const QString& url, const FormFields& fields, Lifetime context, GetNetData::Ok ok, Fail fail,
                           Overlay overlay)
{
    R::post(url, fields, overlay, context, std::move(ok), std::move(fail));
}

void ColumnEndpoints::voiceReplied(const QByteArray& body, const ReplyOk<ColumnReplies::StoredVoice>& done)
{
    // A body that is no JSON object reads as the empty object: not stored.
    if (done)
        done(ColumnReplies::StoredVoice::parse(QJsonDocument::fromJson(body).object()));
}
