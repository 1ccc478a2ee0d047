/*
 * Builds the title, address and thumbnail rows inside a given PostForm and turns them into the
 * post that is sent. A window calls keepDraft() first, then fill() with the loaded post, because
 * fill() goes through the draft stored there. checked() reads the controls afresh on each call, so
 * nothing typed is cached here.
 */
#include "VideoFields.h"

#include "PostDraftKeys.h"
#include "PostForm.h"
#include "static/input/Draft.h"
#include "static/net/PostFieldLimits.h"

VideoFields::VideoFields(PostForm* form, const PostPictureSetup& pictures, PostThumbSlot::History history,
                         Toasts toasts)
    : titleTxt(form->addTitle(QStringLiteral("请输入视频标题"))),
      linkTxt(form->addEntry(QStringLiteral("地址"), QStringLiteral("视频的网址，如 https://…"),
                             TextEntry::Lines::Single, PostFieldLimits::LINK)),
      m_thumb(new PostThumbSlot(pictures, history)), m_toasts(std::move(toasts))
{
    mThumb = m_thumb->mThumb;
    addThumbnailBn = m_thumb->addThumbnailBn;
    form->addRow(QStringLiteral("缩略图"), m_thumb);
}

std::optional<ColumnEndpoints::ArticleFields> VideoFields::checked() const
{
    // Title comes before link, which decides the toast when both are empty.
    if (!PostForm::allFilled({{titleTxt->text(), m_toasts.noTitle}, {linkTxt->text(), m_toasts.noLink}}))
        return std::nullopt;
    ColumnEndpoints::ArticleFields post;
    post.kind = ColumnEndpoints::PostKind::Video;
    post.title = titleTxt->text();
    post.link = linkTxt->text();
    post.thumb = m_thumb->thumbId();
    return post;
}

void VideoFields::keepDraft(Draft* draft)
{
    m_draft = draft;
    draft->bind(PostDraftKeys::Title, titleTxt);
    draft->bind(PostDraftKeys::Link, linkTxt);
    m_thumb->keepDraft(draft);
}

bool VideoFields::fill(const ColumnReplies::PostDetails& post)
{
    // A reply without a title counts as no post; returning here leaves all three fields untouched.
    if (!post.title)
        return false;
    // m_draft is null until keepDraft() has run, so calling fill() earlier would dereference a
    // null pointer.
    m_draft->offer(PostDraftKeys::Title, titleTxt, *post.title);
    m_draft->offer(PostDraftKeys::Link, linkTxt, post.link);
    m_thumb->showLoaded(post.thumbId, post.thumb);
    return true;
}

void VideoFields::delThumb(int idx)
{
    m_thumb->delThumb(idx);
}
