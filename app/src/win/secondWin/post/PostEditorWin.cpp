/*
 * Runs the load, save and delete cycle of one existing post, leaving its fields to the derived
 * editor. open() starts load(), whose reply goes through fill() and decides m_loaded. save()
 * passes that gate, collects checkedFields() and hands them to modify(); deletion goes through
 * askDelete() and needs no loaded post.
 */
#include "PostEditorWin.h"

#include "PostForm.h"
#include "PostTexts.h"
#include "display/TouchArea.h"
#include "static/CommonInfoBall.h"
#include "static/GlobalConstant.h"
#include "static/input/KeyboardLift.h"
#include "static/widgets/EditorBar.h"
#include "win/content/ColumnDataList.h"

namespace {
constexpr double FORM_TOP = 30;
}

PostEditorWin::PostEditorWin(ColumnEndpoints::PostKind kind, qint64 postId, const QString& title)
    : EditFormWin(title, nullptr), m_form(new PostForm(mContent)), m_kind(kind), m_postId(postId)
{
    m_form->setPos((GlobalConstant::MAIN_WIDTH - PostForm::WIDTH) / 2, FORM_TOP);
    deleteBn = mBar->deleteBn;
    saveBn = mBar->saveBn;
}

void PostEditorWin::open()
{
    // The entries are taken as they stand now, so the derived constructor must have added its
    // fields before calling open().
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
            // A reply that fill() rejects leaves m_loaded false, so the next save attempt loads
            // again.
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
    // While a request is under way a repeated tap only shows the toast, and no second load starts.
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

void PostEditorWin::deleteItem()
{
    askDelete(
        [this](Lifetime context, ReplyOk<AcceptedReply> ok, GetNetData::Fail fail) {
            ColumnEndpoints::deleteArticle(m_postId, context, std::move(ok), std::move(fail));
        },
        PostTexts::Deleted, PostTexts::DeleteFailed);
}

std::function<void()> PostEditorWin::listReload() const
{
    // Captures the kind by value instead of `this`, so the callback can still run after the editor
    // is gone.
    return [kind = m_kind] { ColumnDataList::reset(kind); };
}
