#include "EditScheduleWin.h"

#include "static/GlobalConstant.h"
#include "static/input/Draft.h"
#include "static/net/BookingEndpoints.h"
#include "win/content/BookingList.h"
#include "win/secondWin/schedule/ScheduleForm.h"
#include "win/thirdWin/ThirdLayerWin.h"

namespace {
constexpr double FORM_TOP = 40;
}

EditScheduleWin::EditScheduleWin(const QString& sid, Node* parent) : EditFormWin(parent), m_sid(sid)
{
    buildForm();
    finishLayout(parent);
    GlobalConstant::myEditScheduleWin = this;
    load();
}

void EditScheduleWin::buildForm()
{
    m_form = new ScheduleForm([] { return static_cast<Node*>(GlobalConstant::myThirdWin.data()); },
                              QStringLiteral("删除"), mContent);
    m_form->setPos((GlobalConstant::MAIN_WIDTH - ScheduleForm::WIDTH) / 2, FORM_TOP);
    m_form->onSave = [this](const BookingEndpoints::ScheduleFields&) { save(); };
    m_form->onSecond = [this] { deleteSlot(); };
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
    send(
        [this](Lifetime context, ReplyOk<AcceptedReply> ok, GetNetData::Fail fail) {
            BookingEndpoints::modifySchedule(m_sid.toLongLong(), m_form->texts(), context, std::move(ok),
                                             std::move(fail));
        },
        QStringLiteral("修改成功"));
}

void EditScheduleWin::deleteSlot()
{
    askDelete(
        [this](Lifetime context, ReplyOk<AcceptedReply> ok, GetNetData::Fail fail) {
            BookingEndpoints::deleteSchedule(m_sid.toLongLong(), context, std::move(ok), std::move(fail));
        },
        QStringLiteral("删除成功"));
}

void EditScheduleWin::setButtonsActive(bool active)
{
    m_form->setButtonsActive(active);
}

std::function<void()> EditScheduleWin::listReload() const
{
    return &BookingList::reset;
}
