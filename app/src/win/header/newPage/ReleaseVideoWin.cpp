#include "ReleaseVideoWin.h"

#include "win/content/ColumnDataList.h"
#include "win/secondWin/post/PostForm.h"
#include "win/secondWin/post/PostTexts.h"

ReleaseVideoWin::ReleaseVideoWin()
    : PostPublishWin(QStringLiteral("发布视频")),
      m_fields(form(), PostPictureSetup::aboveTopmost(UPLOADED), PostThumbSlot::History::Visit, {NO_TITLE, NO_LINK})
{
    titleTxt = m_fields.titleTxt;
    linkTxt = m_fields.linkTxt;
    mThumb = m_fields.thumb->mThumb;
    addThumbnailBn = m_fields.thumb->addThumbnailBn;
    finishLayout();
}

void ReleaseVideoWin::save()
{
    if (const std::optional<ColumnEndpoints::ArticleFields> post = m_fields.checked())
        publish(*post, PostTexts::Saved, [] { ColumnDataList::reset(ColumnDataList::Kind::Video); });
}

void ReleaseVideoWin::delThumb(int idx)
{
    m_fields.thumb->delThumb(idx);
}
