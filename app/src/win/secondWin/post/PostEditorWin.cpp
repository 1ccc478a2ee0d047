#include "PostEditorWin.h"

#include "PostForm.h"
#include "PostTexts.h"
#include "display/TouchArea.h"
#include "static/CommonInfoBall.h"
#include "static/GlobalConstant.h"
#include "static/input/KeyboardLift.h"
#include "static/theme/Theme.h"
#include "win/content/ColumnDataList.h"

namespace {
constexpr double FORM_TOP = 30;
}

PostEditorWin::PostEditorWin(ColumnEndpoints::PostKind kind, qint64 postId)
    : EditFormWin(nullptr), m_form(new PostForm(mContent)), m_kind(kind), m_postId(postId)
{
    m_form->setPos((GlobalConstant::MAIN_WIDTH - PostForm::WIDTH) / 2, FORM_TOP);
}

void PostEditorWin::open()
{
    const QList<TouchArea*> buttons = m_form->addButtons({
        {QStringLiteral("删除"), Theme::Danger, Theme::TextOnBrand, [this] { deletePost(); }},
        {QStringLiteral("返回"), Theme::Line, Theme::Text, [this] { exit(); }},
        {QStringLiteral("保存"), Theme::Brand, Theme::TextOnBrand, [this] { save(); }},
    });
    deleteBn = buttons.at(0);
    exitBn = buttons.at(1);
    saveBn = buttons.at(2);

    new KeyboardLift(mContent, m_form->entries());
    finishLayout(nullptr);
    load();
}

void PostEditorWin::load()
{
    m_loading = true;
    ColumnEndpoints::articleDetails(
        m_postId, lifetime(),
        [this](const ColumnReplies::PostDetails& post) {
            m_loading = false;
            m_loaded = fill(post);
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
    send(
        [this, post](Lifetime context, ReplyOk<AcceptedReply> ok, GetNetData::Fail fail) {
            ColumnEndpoints::modifyArticle(m_postId, post, context, std::move(ok), std::move(fail));
        },
        PostTexts::Saved, PostTexts::SaveFailed);
}

void PostEditorWin::deletePost()
{
    askDelete(
        [this](Lifetime context, ReplyOk<AcceptedReply> ok, GetNetData::Fail fail) {
            ColumnEndpoints::deleteArticle(m_postId, context, std::move(ok), std::move(fail));
        },
        PostTexts::Deleted, PostTexts::DeleteFailed);
}

void PostEditorWin::setButtonsActive(bool active)
{
    for (TouchArea* button : {deleteBn, exitBn, saveBn})
        button->setActive(active);
}

std::function<void()> PostEditorWin::listReload() const
{
    return [kind = m_kind] { ColumnDataList::reset(kind); };
}
