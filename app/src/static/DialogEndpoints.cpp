/*
 * Builds the requests of a conversation with one patient or user id: paging through its history in
 * both directions and sending text, voice or pictures. The two history calls differ in their time
 * bound and overlay and meet in history(); the two media calls meet in upload(). The doctor's id
 * and direction go with every request, and the callbacks are moved through to EndpointsRequest,
 * which does the sending.
 */
#include "DialogEndpoints.h"

#include "EndpointsRequest.h"
#include "GlobalConstant.h"

using R = EndpointsRequest;

void DialogEndpoints::messageHistoryOlder(const QString& uid, const QDateTime& before, int page, Ok ok, Fail fail)
{
    // The caller moves back through the history with `page`, against the fixed bound `before`.
    const FormFields fields = FormFields()
                                  .add(QStringLiteral("uid"), uid)
                                  .add(QStringLiteral("did"), R::doctorId())
                                  .add(QStringLiteral("before"), timeText(before))
                                  .add(QStringLiteral("page"), page)
                                  .add(QStringLiteral("direction"), R::DIRECTION_DOCTOR)
                                  .add(QStringLiteral("amount"), R::PAGE_SIZE);
    // Asking for older messages shows the loading overlay; asking for newer ones does not.
    history(fields, true, std::move(ok), std::move(fail));
}

void DialogEndpoints::messageHistoryNewer(const QString& uid, const QDateTime& after, Ok ok, Fail fail)
{
    // The page stays 1 here: the caller moves on by passing a later `after`, not by counting
    // pages.
    const FormFields fields = FormFields()
                                  .add(QStringLiteral("uid"), uid)
                                  .add(QStringLiteral("did"), R::doctorId())
                                  .add(QStringLiteral("after"), timeText(after))
                                  .add(QStringLiteral("direction"), R::DIRECTION_DOCTOR)
                                  .add(QStringLiteral("page"), 1)
                                  .add(QStringLiteral("amount"), R::PAGE_SIZE);
    history(fields, false, std::move(ok), std::move(fail));
}

void DialogEndpoints::addMessageText(const QString& uid, const QString& text, Ok ok, Fail fail)
{
    const FormFields fields = FormFields()
                                  .add(QStringLiteral("uid"), uid)
                                  .add(QStringLiteral("did"), R::doctorId())
                                  .add(QStringLiteral("direction"), R::DIRECTION_DOCTOR)
                                  .add(QStringLiteral("text"), text);
    R::post(GlobalConstant::nMessageTextSaveURL, fields, true, std::move(ok), std::move(fail));
}

void DialogEndpoints::addMessageVoice(const QString& uid, const QByteArray& mp3, Ok ok, Fail fail)
{
    upload(GlobalConstant::nMessageVoiceSaveURL, uid, mp3, std::move(ok), std::move(fail));
}

void DialogEndpoints::addMessagePicture(const QString& uid, const QByteArray& jpeg, Ok ok, Fail fail)
{
    upload(GlobalConstant::nMessagePictureSaveURL, uid, jpeg, std::move(ok), std::move(fail));
}

void DialogEndpoints::history(const FormFields& fields, bool overlay, Ok ok, Fail fail)
{
    R::post(R::withRandom(GlobalConstant::nDialogListURL), fields, overlay, std::move(ok), std::move(fail));
}

void DialogEndpoints::upload(const QString& url, const QString& uid, const QByteArray& body, Ok ok, Fail fail)
{
    // The ids travel in the query because the request body is taken up by the raw bytes of the
    // recording or picture.
    const R::Query query{{QStringLiteral("uid"), uid},
                         {QStringLiteral("did"), R::doctorId()},
                         {QStringLiteral("direction"), QString::number(R::DIRECTION_DOCTOR)}};
    R::upload(url, query, body, std::move(ok), std::move(fail));
}

QString DialogEndpoints::timeText(const QDateTime& time)
{
    // Without an AM/PM mark hh counts 24 hours, so five past two in the afternoon is written
    // 14:05:00. The text carries no time zone, and an invalid time gives an empty text.
    return time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}
