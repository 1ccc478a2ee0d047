/*
 * Joins the publishing window with the video fields: save() passes on what checked() returns,
 * together with a reload of the video list.
 */
#include "ReleaseVideoWin.h"

#include "static/input/Draft.h"
#include "win/content/ColumnDataList.h"
#include "win/secondWin/post/PostDraftKeys.h"
#include "win/secondWin/post/PostTexts.h"

// PostPublishWin is the first base, so form() is ready when VideoFields takes it.
ReleaseVideoWin::ReleaseVideoWin()
    : PostPublishWin(QStringLiteral("发布视频")),
      VideoFields(form(), PostPictureSetup::aboveTopmost(UPLOADED), PostThumbSlot::History::Visit, {NO_TITLE, NO_LINK})
{
    keepDraft(new Draft(this, PostDraftKeys::of(ColumnEndpoints::PostKind::Video, PostDraftKeys::NEW_POST)));
    finishLayout();
}

void ReleaseVideoWin::save()
{
    if (const std::optional<ColumnEndpoints::ArticleFields> post = checked())
        publishPost(*post, PostTexts::Saved,
                    [] { ColumnDataList::reset(ColumnDataList::Kind::Video, ColumnDataList::Scroll::ToTop); });
}
