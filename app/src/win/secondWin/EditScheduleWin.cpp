/*
 * Edits one booking slot on top of the shared editor frame. The constructor builds the form,
 * starts the frame's scrolling and then loads the slot. A save goes from the bar to the form's
 * submit(), and the form's onSave brings it back to sendChange().
 */
#include "EditScheduleWin.h"

#include "static/GlobalConstant.h"
#include "static/input/Draft.h"
#include "static/net/BookingEndpoints.h"
#include "static/widgets/EditorBar.h"
#include "win/content/BookingList.h"
#include "win/secondWin/schedule/ScheduleForm.h"
#include "win/thirdWin/ThirdLayerWin.h"

namespace {
constexpr double FORM_TOP = 40;
}

EditScheduleWin::EditScheduleWin(const QString& sid, Node* parent)
    : EditFormWin(QStringLiteral("修改视频预约时段"), parent), m_sid(sid)
{
    // The base constructor has already made the bar, so its buttons can be taken over here.
    deleteBn = mBar->deleteBn;
    saveBn = mBar->saveBn;
    buildForm();
    finishLayout(parent);
    GlobalConstant::myEditScheduleWin = this;
    load();
}

void EditScheduleWin::buildForm()
{
    m_form =
        new ScheduleForm([] { return static_cast<Node*>(GlobalConstant::myThirdWin.data()); }, std::nullopt, mContent);
    m_form->setPos((GlobalConstant::MAIN_WIDTH - ScheduleForm::WIDTH) / 2, FORM_TOP);
    // The fields passed in are not used: sendChange() reads the form's texts() itself.
    m_form->onSave = [this](const BookingEndpoints::ScheduleFields&) { sendChange(); };
    // The key contains the slot's id, which keeps the drafts of different slots apart.
    m_form->keepDraft(new Draft(this, QStringLiteral("slot/") + m_sid));
}

void EditScheduleWin::load()
{
    BookingEndpoints::scheduleDetail(m_sid.toLongLong(), lifetime(), [this](const ScheduleDetailReply& reply) {
        m_form->offerTexts({reply.date, reply.begintime, reply.duration, reply.price, reply.remark});
    });
}

void EditScheduleWin::save()
{
    m_form->submit();
}

void EditScheduleWin::sendChange()
{
    send(
        [this](Lifetime context, ReplyOk<AcceptedReply> ok, GetNetData::Fail fail) {
            BookingEndpoints::modifySchedule(m_sid.toLongLong(), m_form->texts(), context, std::move(ok),
                                             std::move(fail));
        },
        QStringLiteral("修改成功"));
}

void EditScheduleWin::deleteItem()
{
    askDelete(
        [this](Lifetime context, ReplyOk<AcceptedReply> ok, GetNetData::Fail fail) {
            BookingEndpoints::deleteSchedule(m_sid.toLongLong(), context, std::move(ok), std::move(fail));
        },
        QStringLiteral("删除成功"));
}

std::function<void()> EditScheduleWin::listReload() const
{
    // A static function needs no editor, so the step can run after this window is gone.
    return &BookingList::reset;
}
