/*
 * Connects a SoundForm to the publishing steps of NewPageEntryWin. The form's save callback runs
 * add(), which hands publish() the request, the success text and the list reload, while
 * setButtonsActive() and onCleared() are overridden for the base class.
 */
#include "ReleaseSoundWin.h"

#include "static/input/Draft.h"
#include "static/net/ColumnEndpoints.h"
#include "win/content/ColumnDataList.h"
#include "win/secondWin/post/PostDraftKeys.h"
#include "win/secondWin/post/SoundForm.h"

ReleaseSoundWin::ReleaseSoundWin()
    : m_form(new SoundForm(QStringLiteral("发布语音"), SoundForm::LimitTip::Processing,
                           QList<SoundForm::RowButton>{{QStringLiteral("取消"), [this] { leave(); }}}, this))
{
    // Index 0 is the one extra button handed to the form above, whose action is leave().
    cancellBn = m_form->rowButton(0);
    m_form->onSave = [this] { add(); };
    m_form->keepDraft(new Draft(this, PostDraftKeys::of(ColumnEndpoints::PostKind::Sound, PostDraftKeys::NEW_POST)));
    // The menu's scroller puts the window at the top of its mask; the card keeps its distance inside.
    m_form->setY(TOP);
    addToTopmost();
}

void ReleaseSoundWin::add()
{
    // The article is read from the form when this request step runs, not when publish() is called.
    publish(
        [this](Lifetime context, ReplyOk<AcceptedReply> ok, GetNetData::Fail fail) {
            ColumnEndpoints::addArticle(m_form->article(), context, std::move(ok), std::move(fail));
        },
        QStringLiteral("录音文件保存成功"),
        [] { ColumnDataList::reset(ColumnDataList::Kind::Sound, ColumnDataList::Scroll::ToTop); });
}

void ReleaseSoundWin::setButtonsActive(bool active)
{
    m_form->setButtonsActive(active);
}

void ReleaseSoundWin::onCleared()
{
    ColumnDataList::reset(ColumnDataList::Kind::Sound);
}
