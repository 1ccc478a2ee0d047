/*
 * Joins a PostForm with the publishing of the base class. A derived constructor adds its fields
 * and then calls finishLayout, which puts the buttons below them; the derived save does the
 * checks, and publishPost sends.
 */
#include "PostPublishWin.h"

#include "display/TouchArea.h"
#include "static/input/KeyboardLift.h"
#include "static/theme/Theme.h"
#include "win/secondWin/post/PostForm.h"
#include "win/secondWin/post/PostTexts.h"

PostPublishWin::PostPublishWin(const QString& caption) : m_form(new PostForm(this))
{
    setY(TOP);
    addCaption(caption, PostForm::WIDTH, CAPTION_H);
    m_form->setY(CAPTION_H);
}

void PostPublishWin::finishLayout()
{
    const QList<TouchArea*> buttons = m_form->addButtons({
        {QStringLiteral("取消"), Theme::Line, Theme::Text, [this] { leave(); }},
        {QStringLiteral("保存"), Theme::Brand, Theme::TextOnBrand, [this] { save(); }},
    });
    // The indexes follow the order of the list above: cancel, then save.
    cancellBn = buttons.at(0);
    saveBn = buttons.at(1);
    new KeyboardLift(this, m_form->entries());
    // Comes last, since centring uses the finished width.
    addToTopmost();
}

void PostPublishWin::setButtonsActive(bool active)
{
    saveBn->setActive(active);
    cancellBn->setActive(active);
}

void PostPublishWin::publishPost(const ColumnEndpoints::ArticleFields& post, const QString& savedToast,
                                 const std::function<void()>& reloadShown)
{
    // The post is captured by value, so the call does not depend on the caller's object.
    publish(
        [post](Lifetime context, ReplyOk<AcceptedReply> ok, GetNetData::Fail fail) {
            ColumnEndpoints::addArticle(post, context, std::move(ok), std::move(fail));
        },
        savedToast, reloadShown, PostTexts::SaveFailed);
}
