/*
 * Builds the article editor from two bases, the post editor window and the article's form fields,
 * then gives it a draft and opens it. The picture methods keep no state here: they all pass
 * through to the picture strip.
 */
#include "EditBlogWin.h"

#include "post/PostDraftKeys.h"
#include "post/PostPictureStrip.h"
#include "static/GlobalConstant.h"
#include "static/input/Draft.h"
#include "win/thirdWin/ThirdLayerWin.h"

namespace {
// The editor lies under the header: chooser and viewer go over it, in the third layer.
PostPictureSetup inThirdLayer(const QString& uploadedToast)
{
    // The layer is looked up at each call instead of being captured once.
    const auto third = [] { return static_cast<Node*>(GlobalConstant::myThirdWin.data()); };
    return {third, third, PictureUpload::DecodeFailure::Toast, uploadedToast};
}
} // namespace

// The order of the bases matters: form() needs PostEditorWin built, and addImageBn needs the
// picture strip from BlogFields.
EditBlogWin::EditBlogWin(qint64 blogId)
    : PostEditorWin(ColumnEndpoints::PostKind::Blog, blogId, QStringLiteral("编辑文章")),
      BlogFields(form(), inThirdLayer(PICTURE_UPLOADED), inThirdLayer(THUMB_UPLOADED), PostThumbSlot::History::Visit),
      myBlogId(blogId), addImageBn(pictureStrip()->addBn)
{
    keepDraft(new Draft(this, PostDraftKeys::of(ColumnEndpoints::PostKind::Blog, blogId)));
    open();
}

void EditBlogWin::getPictureData(const QString& promise)
{
    pictureStrip()->upload(promise);
}

void EditBlogWin::showBlogImage()
{
    pictureStrip()->showImages();
}

const QList<uint>& EditBlogWin::myImgIdArr() const
{
    return pictureStrip()->ids();
}

PictureUrls EditBlogWin::myImgUrlArr() const
{
    return pictureStrip()->urls();
}
