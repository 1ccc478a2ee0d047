#include "EditVideoWin.h"

#include "post/PostDraftKeys.h"
#include "static/GlobalConstant.h"
#include "static/input/Draft.h"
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
    : PostEditorWin(ColumnEndpoints::PostKind::Video, videoId, QStringLiteral("编辑视频")),
      VideoFields(form(), pictureSetup(), PostThumbSlot::History::Visit, {NO_TITLE, NO_LINK}), myVideoId(videoId)
{
    keepDraft(new Draft(this, PostDraftKeys::of(ColumnEndpoints::PostKind::Video, videoId)));
    open();
}
