#include "EditSoundWin.h"

#include "static/GlobalConstant.h"
#include "static/input/Draft.h"
#include "static/net/ColumnEndpoints.h"
#include "win/content/ColumnDataList.h"
#include "win/secondWin/post/PostDraftKeys.h"
#include "win/secondWin/post/SoundForm.h"

#include <QUrl>

namespace {
constexpr double FORM_TOP = 40;
}

EditSoundWin::EditSoundWin(qint64 soundId, Node* parent) : EditFormWin(parent), mySoundId(soundId)
{
    buildForm();
    finishLayout(parent);
    load();
}

void EditSoundWin::buildForm()
{
    m_form = new SoundForm(
        QStringLiteral("编辑语音"), SoundForm::LimitTip::Unchanged,
        {{QStringLiteral("返回"), [this] { exit(); }}, {QStringLiteral("删除"), [this] { deletePost(); }}}, mContent);
    m_form->setPos((GlobalConstant::MAIN_WIDTH - SoundForm::WIDTH) / 2, FORM_TOP);
    exitBn = m_form->rowButton(0);
    deleteBn = m_form->rowButton(1);
    m_form->onSave = [this] { save(); };
    m_form->keepDraft(new Draft(this, PostDraftKeys::of(ColumnEndpoints::PostKind::Sound, mySoundId)));
}

void EditSoundWin::load()
{
    ColumnEndpoints::articleDetails(mySoundId, lifetime(), [this](const ColumnReplies::PostDetails& post) {
        m_form->offerPost(post.title.value_or(QString()), post.link);
    });
}

void EditSoundWin::save()
{
    send(
        [this](Lifetime context, ReplyOk<AcceptedReply> ok, GetNetData::Fail fail) {
            ColumnEndpoints::modifyArticle(mySoundId, m_form->article(), context, std::move(ok), std::move(fail));
        },
        QStringLiteral("保存成功"));
}

void EditSoundWin::deletePost()
{
    askDelete(
        [this](Lifetime context, ReplyOk<AcceptedReply> ok, GetNetData::Fail fail) {
            ColumnEndpoints::deleteArticle(mySoundId, context, std::move(ok), std::move(fail));
        },
        QStringLiteral("删除成功"));
}

void EditSoundWin::setButtonsActive(bool active)
{
    m_form->setButtonsActive(active);
}

std::function<void()> EditSoundWin::listReload() const
{
    return [] { ColumnDataList::reset(ColumnDataList::Kind::Sound); };
}
