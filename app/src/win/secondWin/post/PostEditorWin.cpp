#include "PostEditorWin.h"

#include "KeyboardLift.h"
#include "PostForm.h"
#include "PostTexts.h"
#include "display/Rect.h"
#include "display/TouchArea.h"
#include "static/CommonInfoBall.h"
#include "static/CommonTexts.h"
#include "static/EasingAction.h"
#include "static/GlobalConstant.h"
#include "static/ModalBackground.h"
#include "static/Theme.h"
#include "win/ConfirmWin.h"
#include "win/content/ColumnDataList.h"
#include "win/secondWin/SecondLayerWin.h"

namespace {
constexpr double FORM_TOP = 30;
}

PostEditorWin::PostEditorWin(ColumnEndpoints::PostKind kind, qint64 postId)
    : m_form(nullptr), m_kind(kind), m_postId(postId)
{
    const double height = ModalBackground::screenHeight() - Theme::HeaderHeight;
    new Rect(GlobalConstant::MAIN_WIDTH, height, Theme::Page, this);
    myMask = new Rect(GlobalConstant::MAIN_WIDTH, height, Qt::transparent, this);
    mContent = new Node(this);
    new Rect(GlobalConstant::MAIN_WIDTH, height, Qt::transparent, mContent);
    m_form = new PostForm(mContent);
    m_form->setPos((GlobalConstant::MAIN_WIDTH - PostForm::WIDTH) / 2, FORM_TOP);
}

void PostEditorWin::open()
{
    const QList<TouchArea*> buttons = m_form->addButtons({
        {QStringLiteral("删除"), Theme::Danger, Theme::TextOnBrand, [this] { askDelete(); }},
        {QStringLiteral("返回"), Theme::Line, Theme::Text, [this] { exit(); }},
        {QStringLiteral("保存"), Theme::Brand, Theme::TextOnBrand, [this] { save(); }},
    });
    deleteBn = buttons.at(0);
    exitBn = buttons.at(1);
    saveBn = buttons.at(2);

    new KeyboardLift(mContent, m_form->entries());
    myEasingAction = new EasingAction(mContent, myMask, /*autoLoad=*/false, /*horizontal=*/false, {}, {}, {}, {},
                                      /*isRoll=*/false);
    if (SecondLayerWin* layer = GlobalConstant::mySecondWin)
        layer->addChild(this);
    load();
}

void PostEditorWin::load()
{
    m_loading = true;
    ColumnEndpoints::articleDetails(
        m_postId, lifetime(),
        [this](const QJsonObject& reply) {
            m_loading = false;
            m_loaded = fill(reply);
            if (!m_loaded)
                CommonInfoBall::show(PostTexts::LoadFailed);
        },
        [this] {
            m_loading = false;
            CommonInfoBall::show(PostTexts::LoadFailed);
        });
}

void PostEditorWin::save()
{
    if (!isSaveAllowed())
        return;
    if (const std::optional<ColumnEndpoints::ArticleFields> post = checkedFields())
        modify(*post);
}

bool PostEditorWin::isSaveAllowed()
{
    if (m_loaded)
        return true;
    CommonInfoBall::show(PostTexts::NotLoaded);
    if (!m_loading)
        load();
    return false;
}

void PostEditorWin::modify(const ColumnEndpoints::ArticleFields& post)
{
    setButtonsActive(false);
    ColumnEndpoints::modifyArticle(
        m_postId, post, lifetime(), [this](const QJsonObject&) { closeChanged(PostTexts::Saved); },
        [this] {
            CommonInfoBall::show(PostTexts::SaveFailed);
            setButtonsActive(true);
        });
}

void PostEditorWin::askDelete()
{
    ConfirmWin::show(GlobalConstant::myStage, CommonTexts::DeleteQuestion, lifetime().guard([this] { sendDelete(); }));
}

void PostEditorWin::sendDelete()
{
    setButtonsActive(false);
    ColumnEndpoints::deleteArticle(
        m_postId, lifetime(), [this](const QJsonObject&) { closeChanged(PostTexts::Deleted); },
        [this] {
            CommonInfoBall::show(PostTexts::DeleteFailed);
            setButtonsActive(true);
        });
}

void PostEditorWin::exit()
{
    SecondLayerWin::closeAsBack(this);
}

void PostEditorWin::closeChanged(const QString& toast)
{
    CommonInfoBall::show(toast);
    SecondLayerWin::closeAsBack(this);
    ColumnDataList::reset(ColumnDataList::Kind(int(m_kind)));
}

void PostEditorWin::setButtonsActive(bool active)
{
    for (TouchArea* button : {deleteBn, exitBn, saveBn})
        button->setActive(active);
}

void PostEditorWin::onRemoved()
{
    if (myEasingAction)
        myEasingAction->Dispose();
    setAlpha(0);
}
