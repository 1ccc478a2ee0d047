#include "ServerReplies.h"

#include "AppFixture.h"
#include "static/GlobalConstant.h"
#include "static/net/EndpointsRequest.h"

using R = EndpointsRequest;

QJsonObject ServerReplies::articleList(ColumnEndpoints::PostKind kind)
{
    return ask(GlobalConstant::nDoctorArticleListURL, R::doctorForm()
                                                          .add(QStringLiteral("cid"), int(kind))
                                                          .add(QStringLiteral("page"), 1)
                                                          .add(QStringLiteral("amount"), R::WHOLE_LIST));
}

QJsonObject ServerReplies::articleDetails(qint64 aid)
{
    return ask(GlobalConstant::nDoctorArticleDetailsURL,
               FormFields().add(QStringLiteral("aid"), aid).add(QStringLiteral("did"), R::doctorId()));
}

QJsonObject ServerReplies::doctorMessage()
{
    return ask(GlobalConstant::nDoctorMessageURL, R::doctorForm().add(QStringLiteral("amount"), R::WHOLE_LIST));
}

QJsonObject ServerReplies::tabList()
{
    return ask(GlobalConstant::nTabListURL, FormFields());
}

QJsonObject ServerReplies::questionList(qint64 tabid, int page)
{
    return ask(GlobalConstant::nDoctorQuestionListURL,
               FormFields()
                   .add(QStringLiteral("uid"), QString())
                   .add(QStringLiteral("doctorid"), QString())
                   .add(QStringLiteral("tabid"), tabid)
                   .add(QStringLiteral("page"), page)
                   .add(QStringLiteral("amount"), R::PAGE_SIZE),
               Overlay::Hide);
}

QJsonObject ServerReplies::questionDetails(qint64 id)
{
    return ask(GlobalConstant::nQuestionContentURL,
               FormFields().add(QStringLiteral("id"), id).add(QStringLiteral("uid"), QString()));
}

QJsonObject ServerReplies::ask(const QString& url, const FormFields& fields, Overlay overlay)
{
    return AppFixture::ask([&](Lifetime life, GetNetData::Ok ok, GetNetData::Fail fail) {
        R::post(url, fields, overlay, life, std::move(ok), std::move(fail));
    });
}
