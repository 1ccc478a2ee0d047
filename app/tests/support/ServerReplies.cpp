/*
 * Fetches each reply through the app's own endpoint and returns the JSON that AppFixture::askRaw()
 * gives back. Each method hands askRaw() a lambda that starts the request with the lifetime and
 * the two callbacks it receives, and the template argument names the decoded type that the
 * endpoint's success callback takes.
 */
#include "ServerReplies.h"

#include "AppFixture.h"
#include "static/net/ConsultEndpoints.h"

using Fail = GetNetData::Fail;

QJsonObject ServerReplies::articleList(ColumnEndpoints::PostKind kind)
{
    // The callbacks are moved on to the endpoint, so the lambda keeps none of them after the
    // request has started.
    return AppFixture::askRaw<ColumnReplies::PostList>(
        [kind](Lifetime life, ReplyOk<ColumnReplies::PostList> ok, Fail fail) {
            ColumnEndpoints::articleList(kind, life, std::move(ok), std::move(fail));
        });
}

QJsonObject ServerReplies::articleDetails(qint64 aid)
{
    return AppFixture::askRaw<ColumnReplies::PostDetails>(
        [aid](Lifetime life, ReplyOk<ColumnReplies::PostDetails> ok, Fail fail) {
            ColumnEndpoints::articleDetails(aid, life, std::move(ok), std::move(fail));
        });
}

QJsonObject ServerReplies::doctorMessage()
{
    return AppFixture::askRaw<ConsultReplies::PatientList>(
        [](Lifetime life, ReplyOk<ConsultReplies::PatientList> ok, Fail fail) {
            ConsultEndpoints::doctorMessage(life, std::move(ok), std::move(fail));
        });
}

QJsonObject ServerReplies::tabList()
{
    return AppFixture::askRaw<ConsultReplies::TabList>(
        [](Lifetime life, ReplyOk<ConsultReplies::TabList> ok, Fail fail) {
            ConsultEndpoints::tabList(life, std::move(ok), std::move(fail));
        });
}

QJsonObject ServerReplies::questionList(qint64 tabid, int page)
{
    // The tab and the page are captured by value, so the lambda does not depend on this call's
    // parameters.
    return AppFixture::askRaw<ConsultReplies::QuestionPage>(
        [tabid, page](Lifetime life, ReplyOk<ConsultReplies::QuestionPage> ok, Fail fail) {
            ConsultEndpoints::questionList(tabid, page, life, std::move(ok), std::move(fail));
        });
}

QJsonObject ServerReplies::questionDetails(qint64 id)
{
    return AppFixture::askRaw<ConsultReplies::QuestionDetails>(
        [id](Lifetime life, ReplyOk<ConsultReplies::QuestionDetails> ok, Fail fail) {
            ConsultEndpoints::questionDetails(id, life, std::move(ok), std::move(fail));
        });
}
