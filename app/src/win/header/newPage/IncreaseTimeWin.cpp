#include "IncreaseTimeWin.h"

#include "display/Label.h"
#include "display/Rect.h"
#include "static/BookingEndpoints.h"
#include "static/CommonInfoBall.h"
#include "static/GlobalConstant.h"
#include "static/ScheduleForm.h"
#include "static/Theme.h"
#include "win/content/BookingList.h"
#include "win/topmostWin/TopmostMc.h"

IncreaseTimeWin::IncreaseTimeWin()
    : m_form(new ScheduleForm([] { return GlobalConstant::myTopmostMc.data(); }, QStringLiteral("取消"), this))
{
    auto* title = new Label(QStringLiteral("添加视频预约时段"), Theme::FontTitle, Theme::TextOnBrand, this);
    title->setBold(true);
    title->setPos((ScheduleForm::WIDTH - title->textWidth()) / 2, TOP - title->textHeight() - Theme::Margin);
    m_form->setY(TOP);
    m_form->setTexts({});
    m_form->onSave = [this](const BookingEndpoints::ScheduleFields&) { add(); };
    m_form->onSecond = [this] { clearWin(); };
    addToTopmost();
}

void IncreaseTimeWin::add()
{
    m_form->setButtonsActive(false);
    BookingEndpoints::addSchedule(
        m_form->texts(), lifetime(),
        [this](const QJsonObject&) {
            CommonInfoBall::show(QStringLiteral("订单添加成功"));
            clearWin();
        },
        [this] { m_form->setButtonsActive(true); });
}

void IncreaseTimeWin::onCleared()
{
    if (BookingList* list = GlobalConstant::myAllBookingDataList)
        list->resetBookingList();
}

void IncreaseTimeWin::onRemoved()
{
    setAlpha(0);
}
