#include "EditScheduleWin.h"

#include "SecondLayerWin.h"
#include "display/Rect.h"
#include "static/BookingEndpoints.h"
#include "static/CommonInfoBall.h"
#include "static/CommonTexts.h"
#include "static/EasingAction.h"
#include "static/GlobalConstant.h"
#include "static/ModalBackground.h"
#include "static/ReplyMember.h"
#include "static/ScheduleForm.h"
#include "static/Theme.h"
#include "win/ConfirmWin.h"
#include "win/HeaderWin.h"
#include "win/content/BookingList.h"
#include "win/thirdWin/ThirdLayerWin.h"

namespace {
constexpr double FORM_TOP = 40;
}

EditScheduleWin::EditScheduleWin(const QString& sid, Node* parent) : Node(parent), m_sid(sid)
{
    buildLayout();
    if (!parent)
        if (SecondLayerWin* layer = GlobalConstant::mySecondWin)
            layer->addChild(this);
    GlobalConstant::myEditScheduleWin = this;
    load();
}

void EditScheduleWin::buildLayout()
{
    const double height = ModalBackground::screenHeight() - Theme::HeaderHeight;
    new Rect(GlobalConstant::MAIN_WIDTH, height, Theme::Page, this);
    mMask = new Rect(GlobalConstant::MAIN_WIDTH, height, Qt::transparent, this);
    mContent = new Node(this);
    new Rect(GlobalConstant::MAIN_WIDTH, height, Qt::transparent, mContent);
    m_form = new ScheduleForm([] { return static_cast<Node*>(GlobalConstant::myThirdWin.data()); },
                              QStringLiteral("删除"), mContent);
    m_form->setPos((GlobalConstant::MAIN_WIDTH - ScheduleForm::WIDTH) / 2, FORM_TOP);
    m_form->onSave = [this](const BookingEndpoints::ScheduleFields&) { save(); };
    m_form->onSecond = [this] { askDelete(); };
    myEasingAction = new EasingAction(mContent, mMask, /*autoLoad=*/false, /*horizontal=*/false, {}, {}, {}, {},
                                      /*isRoll=*/false);
}

void EditScheduleWin::load()
{
    BookingEndpoints::scheduleDetail(m_sid.toLongLong(), lifetime(), [this](const QJsonObject& reply) {
        const auto shown = [&reply](const char* key) { return ReplyMember::shownOrEmpty(reply, QLatin1String(key)); };
        m_form->setTexts({shown("date"), shown("begintime"), shown("duration"), shown("price"), shown("remark")});
    });
}

void EditScheduleWin::save()
{
    m_form->setButtonsActive(false);
    BookingEndpoints::modifySchedule(
        m_sid.toLongLong(), m_form->texts(), lifetime(),
        [this](const QJsonObject&) { closeChanged(QStringLiteral("修改成功")); },
        [this] { m_form->setButtonsActive(true); });
}

void EditScheduleWin::askDelete()
{
    ConfirmWin::show(GlobalConstant::myStage, CommonTexts::DeleteQuestion, lifetime().guard([this] { sendDelete(); }));
}

void EditScheduleWin::sendDelete()
{
    m_form->setButtonsActive(false);
    BookingEndpoints::deleteSchedule(
        m_sid.toLongLong(), lifetime(), [this](const QJsonObject&) { closeChanged(QStringLiteral("删除成功")); },
        [this] { m_form->setButtonsActive(true); });
}

void EditScheduleWin::closeChanged(const QString& toast)
{
    CommonInfoBall::show(toast);
    SecondLayerWin::closeAsBack(this);
    if (BookingList* list = GlobalConstant::myAllBookingDataList)
        list->resetBookingList();
}

void EditScheduleWin::onRemoved()
{
    GlobalConstant::forget(GlobalConstant::myEditScheduleWin, this);
    if (myEasingAction)
        myEasingAction->Dispose();
    setAlpha(0);
}
