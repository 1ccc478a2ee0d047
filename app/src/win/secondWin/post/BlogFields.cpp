/*
 * Assembles a blog article's form and moves its contents between the fields, the draft and the
 * server's data. The constructor adds the rows, keepDraft() ties them to a draft, fill() offers a
 * loaded article through that draft, and checked() gathers the result for sending. Pictures and
 * thumbnail look after their own state, so most calls about them are passed straight on.
 */
#include "BlogFields.h"

#include "PostDraftKeys.h"
#include "PostForm.h"
#include "PostPictureStrip.h"
#include "static/input/Draft.h"
#include "static/net/PostFieldLimits.h"

// Members initialise in the order the header declares them, and each of the three entry calls adds
// a row, so reordering titleTxt, contentTxt and linkTxt there would reorder the form.
BlogFields::BlogFields(PostForm* form, const PostPictureSetup& pictureSetup, const PostPictureSetup& thumbSetup,
                       PostThumbSlot::History history)
    : titleTxt(form->addTitle(QStringLiteral("请输入文章标题"))),
      contentTxt(form->addEntry(QStringLiteral("正文"), QStringLiteral("请输入文章内容"), TextEntry::Lines::Multi,
                                PostFieldLimits::CONTENT, PostFieldLimits::CONTENT_MIN_HEIGHT)),
      linkTxt(form->addEntry(QStringLiteral("链接"), QStringLiteral("文章跳转的网址，可不填"), TextEntry::Lines::Single,
                             PostFieldLimits::LINK)),
      m_pictures(new PostPictureStrip(pictureSetup, PostForm::CONTENT_W)),
      m_thumb(new PostThumbSlot(thumbSetup, history))
{
    mPictureList = m_pictures->mPictureList;
    mMask = m_pictures->mMask;
    mThumb = m_thumb->mThumb;
    addThumbnailBn = m_thumb->addThumbnailBn;
    form->addRow(QStringLiteral("图片"), m_pictures);
    form->addRow(QStringLiteral("缩略图"), m_thumb);
}

std::optional<ColumnEndpoints::ArticleFields> BlogFields::checked() const
{
    // Body and link count as one: either will do.
    if (!PostForm::allFilled({{titleTxt->text(), NO_TITLE}, {contentTxt->text() + linkTxt->text(), NO_CONTENT}}))
        return std::nullopt;
    // Blanks matter only to the check above; the texts are sent as typed, untrimmed.
    ColumnEndpoints::ArticleFields post;
    post.kind = ColumnEndpoints::PostKind::Blog;
    post.title = titleTxt->text();
    post.content = contentTxt->text();
    post.link = linkTxt->text();
    post.thumb = m_thumb->thumbId();
    for (uint id : m_pictures->ids())
        post.pictureIds.append(id);
    return post;
}

void BlogFields::keepDraft(Draft* draft)
{
    m_draft = draft;
    draft->bind(PostDraftKeys::Title, titleTxt);
    draft->bind(PostDraftKeys::Content, contentTxt);
    draft->bind(PostDraftKeys::Link, linkTxt);
    m_pictures->keepDraft(draft);
    m_thumb->keepDraft(draft);
}

bool BlogFields::fill(const ColumnReplies::PostDetails& post)
{
    // Returns before touching a field, so a reply without a post leaves typed text and pictures as
    // they were.
    if (!post.title)
        return false;
    m_draft->offer(PostDraftKeys::Title, titleTxt, *post.title);
    m_draft->offer(PostDraftKeys::Content, contentTxt, post.content);
    m_draft->offer(PostDraftKeys::Link, linkTxt, post.link);
    m_thumb->showLoaded(post.thumbId, post.thumb);
    // Loaded pictures join those already in the row, such as ones restored from the draft, instead
    // of replacing them.
    m_pictures->appendLoaded(post.pictures);
    return true;
}

void BlogFields::delPicture(int idx)
{
    m_pictures->delPicture(idx);
}

void BlogFields::delThumb(int idx)
{
    m_thumb->delThumb(idx);
}

uint BlogFields::_contentAmount() const
{
    return m_pictures->count();
}
