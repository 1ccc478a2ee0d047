#include "IncreaseTimeWin.h"

#include "display/Label.h"
#include "static/GlobalConstant.h"
#include "static/net/BookingEndpoints.h"
#include "static/theme/Theme.h"
#include "win/content/BookingList.h"
#include "win/secondWin/schedule/ScheduleForm.h"
#include "win/topmostWin/TopmostMc.h"

IncreaseTimeWin::IncreaseTimeWin()
    : m_form(new ScheduleForm([] { return GlobalConstant::myTopmostMc.data(); }, QStringLiteral("取消"), this))
{
    Label* title = addHeading(QStringLiteral("添加视频预约时段"), ScheduleForm::WIDTH);
    title->setY(TOP - title->textHeight() - Theme::Margin);
    m_form->setY(TOP);
    m_form->setTexts({});
    m_form->onSave = [this](const BookingEndpoints::ScheduleFields&) { add(); };
    m_form->onSecond = [this] { clearWin(); };
    addToTopmost();
}

void IncreaseTimeWin::add()
{
    publish(
        [this](Lifetime context, ReplyOk<AcceptedReply> ok, GetNetData::Fail fail) {
            BookingEndpoints::addSchedule(m_form->texts(), context, std::move(ok), std::move(fail));
        },
        QStringLiteral("订单添加成功"), &BookingList::reset);
}

void IncreaseTimeWin::setButtonsActive(bool active)
{
    m_form->setButtonsActive(active);
}

void IncreaseTimeWin::onCleared()
{
    // A stored slot has had its reload with the reply.
    if (!isSaved())
        BookingList::reset();
}
