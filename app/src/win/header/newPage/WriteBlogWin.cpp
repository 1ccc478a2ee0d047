/*
 * Joins the publishing window with the blog fields: save() publishes what checked() returns, and
 * the picture getters read from the strip, so no second list is kept here.
 */
#include "WriteBlogWin.h"

#include "static/input/Draft.h"
#include "win/content/ColumnDataList.h"
#include "win/secondWin/post/PostDraftKeys.h"
#include "win/secondWin/post/PostPictureStrip.h"

// Members are set after both bases, so pictureStrip() can be asked for its button here.
WriteBlogWin::WriteBlogWin()
    : PostPublishWin(QStringLiteral("写博客文章")),
      BlogFields(form(), PostPictureSetup::aboveTopmost(UPLOADED), PostPictureSetup::aboveTopmost(UPLOADED),
                 PostThumbSlot::History::NewestOnly),
      addPictureBn(pictureStrip()->addBn)
{
    keepDraft(new Draft(this, PostDraftKeys::of(ColumnEndpoints::PostKind::Blog, PostDraftKeys::NEW_POST)));
    finishLayout();
}

void WriteBlogWin::save()
{
    if (const std::optional<ColumnEndpoints::ArticleFields> post = checked())
        publishPost(*post, SAVED,
                    [] { ColumnDataList::reset(ColumnDataList::Kind::Blog, ColumnDataList::Scroll::ToTop); });
}

void WriteBlogWin::onCleared()
{
    // Passes no scroll choice, unlike the reload after a save, which asks for ToTop.
    ColumnDataList::reset(ColumnDataList::Kind::Blog);
}

const QList<uint>& WriteBlogWin::imgIdArr() const
{
    return pictureStrip()->ids();
}

PictureUrls WriteBlogWin::imgPictureArr() const
{
    return pictureStrip()->urls();
}
