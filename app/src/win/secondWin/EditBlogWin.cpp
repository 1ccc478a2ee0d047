#include "EditBlogWin.h"

#include "post/PostPicturePick.h"
#include "post/PostPictureStrip.h"
#include "static/GlobalConstant.h"
#include "win/thirdWin/ThirdLayerWin.h"

namespace {
// The editor lies under the header: chooser and viewer go over it, in the third layer.
PostPictureSetup inThirdLayer(const QString& uploadedToast)
{
    const auto third = [] { return static_cast<Node*>(GlobalConstant::myThirdWin.data()); };
    return {third, third, PictureUpload::DecodeFailure::Toast, uploadedToast};
}
} // namespace

EditBlogWin::EditBlogWin(qint64 blogId)
    : PostEditorWin(ColumnEndpoints::PostKind::Blog, blogId), myBlogId(blogId),
      m_fields(form(), inThirdLayer(PICTURE_UPLOADED), inThirdLayer(THUMB_UPLOADED), PostThumbSlot::History::Visit)
{
    titleTxt = m_fields.titleTxt;
    contentTxt = m_fields.contentTxt;
    linkTxt = m_fields.linkTxt;
    mPictureList = m_fields.pictures->mPictureList;
    mMask = m_fields.pictures->mMask;
    mThumb = m_fields.thumb->mThumb;
    addImageBn = m_fields.pictures->addBn;
    addThumbnailBn = m_fields.thumb->addThumbnailBn;
    open();
}

bool EditBlogWin::fill(const QJsonObject& reply)
{
    return m_fields.fill(reply);
}

std::optional<ColumnEndpoints::ArticleFields> EditBlogWin::checkedFields() const
{
    return m_fields.checked();
}

void EditBlogWin::getPictureData(const QString& promise)
{
    m_fields.pictures->upload(promise);
}

void EditBlogWin::showBlogImage()
{
    m_fields.pictures->showImages();
}

void EditBlogWin::delPicture(int idx)
{
    m_fields.pictures->delPicture(idx);
}

void EditBlogWin::delThumb(int idx)
{
    m_fields.thumb->delThumb(idx);
}

const QList<uint>& EditBlogWin::myImgIdArr() const
{
    return m_fields.pictures->ids();
}

PictureUrls EditBlogWin::myImgUrlArr() const
{
    return m_fields.pictures->urls();
}

uint EditBlogWin::_contentAmount() const
{
    return m_fields.pictures->count();
}
