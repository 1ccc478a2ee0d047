#include "ConsultEndpoints.h"

#include "EndpointsRequest.h"
#include "static/GlobalConstant.h"

using R = EndpointsRequest;

void ConsultEndpoints::doctorMessage(Lifetime context, ReplyOk<ConsultReplies::PatientList> ok, Fail fail,
                                     Overlay overlay)
{
    const FormFields fields = R::doctorForm().add(QStringLiteral("amount"), R::WHOLE_LIST);
    R::post(GlobalConstant::nDoctorMessageURL, fields, overlay, context, parsedInto(std::move(ok)), std::move(fail));
}

void ConsultEndpoints::tabList(Lifetime context, ReplyOk<ConsultReplies::TabList> ok, Fail fail, Overlay overlay)
{
    R::post(GlobalConstant::nTabListURL, FormFields(), overlay, context, parsedInto(std::move(ok)), std::move(fail));
}

void ConsultEndpoints::questionList(qint64 tabid, int page, Lifetime context, ReplyOk<ConsultReplies::QuestionPage> ok,
                                    Fail fail)
{
    // The square is public: no patient and no doctor narrow it.
    const FormFields fields = FormFields()
                                  .add(QStringLiteral("uid"), QString())
                                  .add(QStringLiteral("doctorid"), QString())
                                  .add(QStringLiteral("tabid"), tabid)
                                  .add(QStringLiteral("page"), page)
                                  .add(QStringLiteral("amount"), R::PAGE_SIZE);
    R::post(GlobalConstant::nDoctorQuestionListURL, fields, Overlay::Hide, context, parsedInto(std::move(ok)),
            std::move(fail));
}

void ConsultEndpoints::questionDetails(qint64 id, Lifetime context, ReplyOk<ConsultReplies::QuestionDetails> ok,
                                       Fail fail)
{
    const FormFields fields = FormFields().add(QStringLiteral("id"), id).add(QStringLiteral("uid"), QString());
    R::post(GlobalConstant::nQuestionContentURL, fields, Overlay::Show, context, parsedInto(std::move(ok)),
            std::move(fail));
}

void ConsultEndpoints::answerQuestion(qint64 qid, const QString& answer, Lifetime context, ReplyOk<AcceptedReply> ok,
                                      Fail fail)
{
    const FormFields fields = R::doctorForm().add(QStringLiteral("qid"), qid).add(QStringLiteral("answer"), answer);
    R::post(GlobalConstant::nAnswerQuestionURL, fields, Overlay::Show, context, parsedInto(std::move(ok)),
            std::move(fail));
}

void ConsultEndpoints::addDatabase(const QString& title, const QString& content, Lifetime context,
                                   ReplyOk<AcceptedReply> ok, Fail fail)
{
    const FormFields fields =
        R::doctorForm().add(QStringLiteral("title"), title).add(QStringLiteral("content"), content);
    R::post(GlobalConstant::nAddDatabaseURL, fields, Overlay::Show, context, parsedInto(std::move(ok)),
            std::move(fail));
}
