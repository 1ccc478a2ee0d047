/*
 * Sends the patient dialog's requests: reading pages of messages and sending text, voice or
 * picture messages. The two history methods build forms that differ in their time bound and share
 * history(), while the voice and picture methods share upload(), which sends raw bytes. Requests
 * carry the patient as `uid` and the doctor as `did`, read at the moment of the call, so the
 * doctor's id must be set before.
 */
#include "DialogEndpoints.h"

#include "EndpointsRequest.h"
#include "static/GlobalConstant.h"

using R = EndpointsRequest;

// Paging counts back from a fixed moment: with 20 rows per page, page 2 asks for the 21st to 40th
// message before `before`. The caller has to pass the same `before` for the whole run of pages, or
// rows shift between them.
void DialogEndpoints::messageHistoryOlder(const QString& uid, const QDateTime& before, int page, Lifetime context,
                                          ReplyOk<MessageHistoryReply> ok, Fail fail)
{
    const FormFields fields = FormFields()
                                  .add(QStringLiteral("uid"), uid)
                                  .add(QStringLiteral("did"), R::doctorId())
                                  .add(QStringLiteral("before"), timeText(before))
                                  .add(QStringLiteral("page"), page)
                                  .add(QStringLiteral("direction"), R::DIRECTION_DOCTOR)
                                  .add(QStringLiteral("amount"), R::PAGE_SIZE);
    history(fields, Overlay::Show, context, std::move(ok), std::move(fail));
}

void DialogEndpoints::messageHistoryNewer(const QString& uid, const QDateTime& after, int page, Lifetime context,
                                          ReplyOk<MessageHistoryReply> ok, Fail fail)
{
    // No upper bound is sent, so the span is open towards the present; more than 20 new messages
    // need page 2 with the same `after`.
    const FormFields fields = FormFields()
                                  .add(QStringLiteral("uid"), uid)
                                  .add(QStringLiteral("did"), R::doctorId())
                                  .add(QStringLiteral("after"), timeText(after))
                                  .add(QStringLiteral("direction"), R::DIRECTION_DOCTOR)
                                  .add(QStringLiteral("page"), page)
                                  .add(QStringLiteral("amount"), R::PAGE_SIZE);
    history(fields, Overlay::Hide, context, std::move(ok), std::move(fail));
}

void DialogEndpoints::addMessageText(const QString& uid, const QString& text, Lifetime context,
                                     ReplyOk<AcceptedReply> ok, Fail fail)
{
    const FormFields fields = FormFields()
                                  .add(QStringLiteral("uid"), uid)
                                  .add(QStringLiteral("did"), R::doctorId())
                                  .add(QStringLiteral("direction"), R::DIRECTION_DOCTOR)
                                  .add(QStringLiteral("text"), text);
    R::post(GlobalConstant::nMessageTextSaveURL, fields, Overlay::Show, context, parsedInto(std::move(ok)),
            std::move(fail));
}

void DialogEndpoints::addMessageVoice(const QString& uid, const QByteArray& mp3, Lifetime context,
                                      ReplyOk<AcceptedReply> ok, Fail fail)
{
    upload(GlobalConstant::nMessageVoiceSaveURL, uid, mp3, context, std::move(ok), std::move(fail));
}

void DialogEndpoints::addMessagePicture(const QString& uid, const QByteArray& jpeg, Lifetime context,
                                        ReplyOk<AcceptedReply> ok, Fail fail)
{
    upload(GlobalConstant::nMessagePictureSaveURL, uid, jpeg, context, std::move(ok), std::move(fail));
}

void DialogEndpoints::history(const FormFields& fields, Overlay overlay, Lifetime context,
                              ReplyOk<MessageHistoryReply> ok, Fail fail)
{
    // The address gets a fresh number per call, because a poll repeats the same form and must not
    // be answered by a cache.
    R::post(R::withRandom(GlobalConstant::nDialogListURL), fields, overlay, context, parsedInto(std::move(ok)),
            std::move(fail));
}

void DialogEndpoints::upload(const QString& url, const QString& uid, const QByteArray& body, Lifetime context,
                             ReplyOk<AcceptedReply> ok, Fail fail)
{
    // The body is the bare recording or picture, so the ids travel in the address. Query holds
    // texts only, hence the number is converted.
    const R::Query query{{QStringLiteral("uid"), uid},
                         {QStringLiteral("did"), R::doctorId()},
                         {QStringLiteral("direction"), QString::number(R::DIRECTION_DOCTOR)}};
    R::upload(url, query, body, context, parsedInto(std::move(ok)), std::move(fail));
}

QString DialogEndpoints::timeText(const QDateTime& time)
{
    // Without an AM/PM mark, hh counts 24 hours, so 3:05:09.8 pm becomes "15:05:09": the fraction
    // is cut, not rounded. The time is written in its own zone without conversion, and an invalid
    // time gives an empty text.
    return time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}
