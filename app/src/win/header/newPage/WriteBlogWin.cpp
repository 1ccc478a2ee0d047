#include "WriteBlogWin.h"

#include "win/content/ColumnDataList.h"
#include "win/secondWin/post/PostForm.h"
#include "win/secondWin/post/PostPictureStrip.h"

WriteBlogWin::WriteBlogWin()
    : PostPublishWin(QStringLiteral("写博客文章")),
      m_fields(form(), PostPictureSetup::aboveTopmost(UPLOADED), PostPictureSetup::aboveTopmost(UPLOADED),
               PostThumbSlot::History::NewestOnly)
{
    titleTxt = m_fields.titleTxt;
    contentTxt = m_fields.contentTxt;
    linkTxt = m_fields.linkTxt;
    mPictureList = m_fields.pictures->mPictureList;
    mMask = m_fields.pictures->mMask;
    mThumb = m_fields.thumb->mThumb;
    addPictureBn = m_fields.pictures->addBn;
    addThumbnailBn = m_fields.thumb->addThumbnailBn;
    finishLayout();
}

void WriteBlogWin::save()
{
    if (const std::optional<ColumnEndpoints::ArticleFields> post = m_fields.checked())
        publish(*post, SAVED, [] { ColumnDataList::reset(ColumnDataList::Kind::Blog); });
}

void WriteBlogWin::onCleared()
{
    ColumnDataList::reset(ColumnDataList::Kind::Blog);
}

void WriteBlogWin::delPicture(int idx)
{
    m_fields.pictures->delPicture(idx);
}

void WriteBlogWin::delThumb(int idx)
{
    m_fields.thumb->delThumb(idx);
}

const QList<uint>& WriteBlogWin::imgIdArr() const
{
    return m_fields.pictures->ids();
}

PictureUrls WriteBlogWin::imgPictureArr() const
{
    return m_fields.pictures->urls();
}

uint WriteBlogWin::_contentAmount() const
{
    return m_fields.pictures->count();
}
