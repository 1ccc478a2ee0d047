#include "EditSoundWin.h"

#include "SecondLayerWin.h"
#include "display/Rect.h"
#include "static/ColumnEndpoints.h"
#include "static/CommonInfoBall.h"
#include "static/CommonTexts.h"
#include "static/EasingAction.h"
#include "static/GlobalConstant.h"
#include "static/ModalBackground.h"
#include "static/ReplyMember.h"
#include "static/SoundForm.h"
#include "static/Theme.h"
#include "win/ConfirmWin.h"
#include "win/content/ColumnDataList.h"

#include <QUrl>

namespace {
constexpr double FORM_TOP = 40;
}

EditSoundWin::EditSoundWin(qint64 soundId, Node* parent) : Node(parent), mySoundId(soundId)
{
    buildLayout();
    if (!parent)
        if (SecondLayerWin* layer = GlobalConstant::mySecondWin)
            layer->addChild(this);
    load();
}

void EditSoundWin::buildLayout()
{
    const double height = ModalBackground::screenHeight() - Theme::HeaderHeight;
    new Rect(GlobalConstant::MAIN_WIDTH, height, Theme::Page, this);
    mMask = new Rect(GlobalConstant::MAIN_WIDTH, height, Qt::transparent, this);
    mContent = new Node(this);
    new Rect(GlobalConstant::MAIN_WIDTH, height, Qt::transparent, mContent);
    m_form = new SoundForm(QStringLiteral("编辑语音"), SoundForm::LimitTip::Unchanged,
                           {{QStringLiteral("返回"), [this] { SecondLayerWin::closeAsBack(this); }},
                            {QStringLiteral("删除"), [this] { askDelete(); }}},
                           mContent);
    m_form->setPos((GlobalConstant::MAIN_WIDTH - SoundForm::WIDTH) / 2, FORM_TOP);
    exitBn = m_form->rowButton(0);
    deleteBn = m_form->rowButton(1);
    m_form->onSave = [this] { save(); };
    myEasingAction = new EasingAction(mContent, mMask, /*autoLoad=*/false, /*horizontal=*/false, {}, {}, {}, {},
                                      /*isRoll=*/false);
}

void EditSoundWin::load()
{
    ColumnEndpoints::articleDetails(mySoundId, lifetime(), [this](const QJsonObject& reply) {
        m_form->offerTitle(ReplyMember::textOf(reply, QStringLiteral("title")).value_or(QString()));
        const QString link = ReplyMember::textOf(reply, QStringLiteral("link")).value_or(QString());
        m_form->openPostRecording(QUrl(link));
        // A recording uploaded while the post was loading stays the one to save.
        if (m_form->myVoiceUrl().isEmpty())
            m_form->setVoiceUrl(link);
    });
}

void EditSoundWin::save()
{
    m_form->setButtonsActive(false);
    ColumnEndpoints::modifyArticle(
        mySoundId, m_form->article(), lifetime(),
        [this](const QJsonObject&) { clearEditSoundWin(QStringLiteral("保存成功")); },
        [this] { m_form->setButtonsActive(true); });
}

void EditSoundWin::askDelete()
{
    ConfirmWin::show(GlobalConstant::myStage, CommonTexts::DeleteQuestion, lifetime().guard([this] { sendDelete(); }));
}

void EditSoundWin::sendDelete()
{
    m_form->setButtonsActive(false);
    ColumnEndpoints::deleteArticle(
        mySoundId, lifetime(), [this](const QJsonObject&) { clearEditSoundWin(QStringLiteral("删除成功")); },
        [this] { m_form->setButtonsActive(true); });
}

void EditSoundWin::clearEditSoundWin(const QString& toast)
{
    CommonInfoBall::show(toast);
    SecondLayerWin::closeAsBack(this);
    ColumnDataList::reset(ColumnDataList::Kind::Sound);
}

void EditSoundWin::onRemoved()
{
    if (myEasingAction)
        myEasingAction->Dispose();
    setAlpha(0);
}
