#include "EditVideoWin.h"

#include "static/GlobalConstant.h"
#include "win/topmostWin/TopmostMc.h"

namespace {
// The chooser goes on top of everything; the viewer over the editor, in the third layer.
PostPictureSetup pictureSetup()
{
    return {[] { return static_cast<Node*>(GlobalConstant::myTopmostMc.data()); },
            {},
            PictureUpload::DecodeFailure::Quiet,
            EditVideoWin::UPLOADED};
}
} // namespace

EditVideoWin::EditVideoWin(qint64 videoId)
    : PostEditorWin(ColumnEndpoints::PostKind::Video, videoId), myVideoId(videoId),
      m_fields(form(), pictureSetup(), PostThumbSlot::History::Visit, {NO_TITLE, NO_LINK})
{
    titleTxt = m_fields.titleTxt;
    linkTxt = m_fields.linkTxt;
    mThumb = m_fields.thumb->mThumb;
    addThumbnailBn = m_fields.thumb->addThumbnailBn;
    open();
}

bool EditVideoWin::fill(const QJsonObject& reply)
{
    return m_fields.fill(reply);
}

std::optional<ColumnEndpoints::ArticleFields> EditVideoWin::checkedFields() const
{
    return m_fields.checked();
}

void EditVideoWin::delThumb(int idx)
{
    m_fields.thumb->delThumb(idx);
}
