/*
 * Edits one stored sound post inside the shared editor frame. The constructor builds the form,
 * starts the frame's scrolling and then loads the post into the form. Saving runs through the
 * form's submit() and its onSave to sendChange(), while deleting goes through the confirm
 * question.
 */
#include "EditSoundWin.h"

#include "static/GlobalConstant.h"
#include "static/input/Draft.h"
#include "static/net/ColumnEndpoints.h"
#include "static/widgets/EditorBar.h"
#include "win/content/ColumnDataList.h"
#include "win/secondWin/post/PostDraftKeys.h"
#include "win/secondWin/post/SoundForm.h"

#include <QUrl>

namespace {
constexpr double FORM_TOP = 40;
}

EditSoundWin::EditSoundWin(qint64 soundId, Node* parent)
    : EditFormWin(QStringLiteral("编辑语音"), parent), mySoundId(soundId)
{
    deleteBn = mBar->deleteBn;
    saveBn = mBar->saveBn;
    buildForm();
    finishLayout(parent);
    load();
}

void EditSoundWin::buildForm()
{
    m_form = new SoundForm(QString(), SoundForm::LimitTip::Unchanged, std::nullopt, mContent);
    m_form->setPos((GlobalConstant::MAIN_WIDTH - SoundForm::WIDTH) / 2, FORM_TOP);
    m_form->onSave = [this] { sendChange(); };
    // Kind and post id together make the draft's key.
    m_form->keepDraft(new Draft(this, PostDraftKeys::of(ColumnEndpoints::PostKind::Sound, mySoundId)));
}

void EditSoundWin::load()
{
    ColumnEndpoints::articleDetails(mySoundId, lifetime(), [this](const ColumnReplies::PostDetails& post) {
        // A post without a title is offered as an empty text; the link is handed on as it came.
        m_form->offerPost(post.title.value_or(QString()), post.link);
    });
}

void EditSoundWin::save()
{
    m_form->submit();
}

void EditSoundWin::sendChange()
{
    send(
        [this](Lifetime context, ReplyOk<AcceptedReply> ok, GetNetData::Fail fail) {
            // article() is read when the request goes out, not when the lambda is made.
            ColumnEndpoints::modifyArticle(mySoundId, m_form->article(), context, std::move(ok), std::move(fail));
        },
        QStringLiteral("保存成功"));
}

void EditSoundWin::deleteItem()
{
    askDelete(
        [this](Lifetime context, ReplyOk<AcceptedReply> ok, GetNetData::Fail fail) {
            ColumnEndpoints::deleteArticle(mySoundId, context, std::move(ok), std::move(fail));
        },
        QStringLiteral("删除成功"));
}

std::function<void()> EditSoundWin::listReload() const
{
    // reset() needs the kind, hence a lambda; it captures nothing and so may outlive the editor.
    return [] { ColumnDataList::reset(ColumnDataList::Kind::Sound); };
}
