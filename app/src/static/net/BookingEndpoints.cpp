/*
 * Turns each booking and schedule call into one form post. A method collects its fields, wraps the
 * typed success callback with parsedInto() so that it receives a parsed reply, and passes
 * everything to the class's own post(), which forwards it to the shared request helper. No state
 * is kept between calls; the doctor's identity is fetched anew through the helper whenever a
 * request needs it.
 */
#include "BookingEndpoints.h"

#include "EndpointsRequest.h"
#include "static/GlobalConstant.h"

using R = EndpointsRequest;

namespace {
// `status` of the booking search: bookings not yet treated.
constexpr int STATUS_UNTREATED = 1;
} // namespace

void BookingEndpoints::untreatedBookings(Lifetime context, ReplyOk<UntreatedBookingsReply> ok, Fail fail,
                                         Overlay overlay)
{
    // Asks for the first page with the whole-list amount, so the caller gets one reply and does no
    // paging.
    const FormFields fields = R::doctorForm()
                                  .add(QStringLiteral("status"), STATUS_UNTREATED)
                                  .add(QStringLiteral("page"), 1)
                                  .add(QStringLiteral("amount"), R::WHOLE_LIST);
    post(GlobalConstant::nDoctorBookingListURL, fields, context, parsedInto(std::move(ok)), std::move(fail), overlay);
}

void BookingEndpoints::scheduleList(Lifetime context, ReplyOk<ScheduleListReply> ok, Fail fail, Overlay overlay)
{
    // Unlike the booking search, this request sends neither a status nor a page.
    const FormFields fields = R::doctorForm().add(QStringLiteral("amount"), R::WHOLE_LIST);
    post(GlobalConstant::nDoctorScheduleListURL, fields, context, parsedInto(std::move(ok)), std::move(fail), overlay);
}

void BookingEndpoints::bookingDetail(qint64 oid, Lifetime context, ReplyOk<BookingDetailReply> ok, Fail fail)
{
    // The booking is named by `oid` alone, without the doctor form. No overlay is passed, so the
    // default of post() applies.
    post(GlobalConstant::nDoctorBookingDetailsURL, FormFields().add(QStringLiteral("oid"), oid), context,
         parsedInto(std::move(ok)), std::move(fail));
}

void BookingEndpoints::bookingDescription(qint64 oid, Lifetime context, ReplyOk<BookingDescriptionReply> ok, Fail fail)
{
    // Sends the same single field as bookingDetail(), but to another address and with another
    // reply type.
    post(GlobalConstant::nBookingDescriptionURL, FormFields().add(QStringLiteral("oid"), oid), context,
         parsedInto(std::move(ok)), std::move(fail));
}

void BookingEndpoints::bookingBackup(qint64 oid, Lifetime context, ReplyOk<BookingBackupReply> ok, Fail fail)
{
    // Here the doctor form goes along with `oid`, unlike in the two booking lookups above.
    post(GlobalConstant::nDoctorBookingBackupURL, R::doctorForm().add(QStringLiteral("oid"), oid), context,
         parsedInto(std::move(ok)), std::move(fail));
}

void BookingEndpoints::saveBookingBackup(qint64 oid, const QString& content, Lifetime context,
                                         ReplyOk<AcceptedReply> ok, Fail fail)
{
    // The content is sent as given, with no check for empty text. The reply type reads nothing
    // from the answer, so `ok` only tells that the request was accepted.
    const FormFields fields = R::doctorForm().add(QStringLiteral("oid"), oid).add(QStringLiteral("content"), content);
    post(GlobalConstant::nSaveBookingBackupURL, fields, context, parsedInto(std::move(ok)), std::move(fail));
}

void BookingEndpoints::addSchedule(const ScheduleFields& slot, Lifetime context, ReplyOk<AcceptedReply> ok, Fail fail)
{
    // A named, non-const variable is needed: addSlot() takes a reference it can add to, which a
    // temporary cannot bind to.
    FormFields fields = R::doctorForm();
    post(GlobalConstant::nAddBookingScheduleURL, addSlot(fields, slot), context, parsedInto(std::move(ok)),
         std::move(fail));
}

void BookingEndpoints::scheduleDetail(qint64 sid, Lifetime context, ReplyOk<ScheduleDetailReply> ok, Fail fail)
{
    // Looks the schedule up by `sid` alone, without the doctor form.
    post(GlobalConstant::nDoctorScheduleDetailsURL, FormFields().add(QStringLiteral("sid"), sid), context,
         parsedInto(std::move(ok)), std::move(fail));
}

void BookingEndpoints::modifySchedule(qint64 sid, const ScheduleFields& slot, Lifetime context,
                                      ReplyOk<AcceptedReply> ok, Fail fail)
{
    // Differs from addSchedule() in the `sid` that names the schedule to change and in the
    // address; the slot fields are the same.
    FormFields fields = R::doctorForm().add(QStringLiteral("sid"), sid);
    post(GlobalConstant::nModifyBookingScheduleURL, addSlot(fields, slot), context, parsedInto(std::move(ok)),
         std::move(fail));
}

void BookingEndpoints::deleteSchedule(qint64 sid, Lifetime context, ReplyOk<AcceptedReply> ok, Fail fail)
{
    // Starts from an empty form and adds the doctor's id by hand as `did`, instead of using the
    // doctor form.
    const FormFields fields = FormFields().add(QStringLiteral("sid"), sid).add(QStringLiteral("did"), R::doctorId());
    post(GlobalConstant::nDeleteBookingScheduleURL, fields, context, parsedInto(std::move(ok)), std::move(fail));
}

// Adds the five slot fields to the caller's form and returns that same form, so the result can be
// passed straight on. Adding and modifying share it, which keeps their field names alike.
FormFields& BookingEndpoints::addSlot(FormFields& fields, const ScheduleFields& slot)
{
    return fields.add(QStringLiteral("date"), slot.date)
        .add(QStringLiteral("begintime"), slot.begintime)
        .add(QStringLiteral("duration"), slot.duration)
        .add(QStringLiteral("price"), slot.price)
        .add(QStringLiteral("remark"), slot.remark);
}

// The common way out for all requests here. The helper takes the overlay before the context, the
// reverse of this signature, and both callbacks are moved on, so they must not be used afterwards.
void BookingEndpoints::post(const QString& url, const FormFields& fields, Lifetime context, GetNetData::Ok ok,
                            Fail fail, Overlay overlay)
{
    R::post(url, fields, overlay, context, std::move(ok), std::move(fail));
}
