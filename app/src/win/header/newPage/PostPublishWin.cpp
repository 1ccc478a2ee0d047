#include "PostPublishWin.h"

#include "display/Label.h"
#include "display/TouchArea.h"
#include "static/CommonInfoBall.h"
#include "static/KeyboardLift.h"
#include "static/Theme.h"
#include "win/secondWin/post/PostForm.h"
#include "win/secondWin/post/PostTexts.h"

PostPublishWin::PostPublishWin(const QString& caption) : m_form(new PostForm(this))
{
    setY(TOP);
    auto* title = new Label(caption, Theme::FontTitle, Theme::TextOnBrand, this);
    title->setBold(true);
    title->setPos((PostForm::WIDTH - title->textWidth()) / 2, (CAPTION_H - title->textHeight()) / 2);
    m_form->setY(CAPTION_H);
}

void PostPublishWin::finishLayout()
{
    const QList<TouchArea*> buttons = m_form->addButtons({
        {QStringLiteral("取消"), Theme::Line, Theme::Text, [this] { clearWin(); }},
        {QStringLiteral("保存"), Theme::Brand, Theme::TextOnBrand, [this] { save(); }},
    });
    cancellBn = buttons.at(0);
    saveBn = buttons.at(1);
    new KeyboardLift(this, m_form->entries());
    addToTopmost();
}

void PostPublishWin::setButtonsActive(bool active)
{
    saveBn->setActive(active);
    cancellBn->setActive(active);
}

void PostPublishWin::publish(const ColumnEndpoints::ArticleFields& post, const QString& savedToast,
                             std::function<void()> saved)
{
    setButtonsActive(false);
    ColumnEndpoints::addArticle(
        post, lifetime(),
        [this, savedToast, saved = std::move(saved)](const QJsonObject&) {
            CommonInfoBall::show(savedToast);
            if (saved)
                saved();
            clearWin();
        },
        [this] {
            CommonInfoBall::show(PostTexts::SaveFailed);
            setButtonsActive(true);
        });
}

void PostPublishWin::onRemoved()
{
    setAlpha(0);
}
