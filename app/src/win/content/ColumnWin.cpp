/*
 * Holds the three post lists side by side and slides between them. Top bar buttons and list swipes
 * both arrive at showList, which finds the registered column and calls initColumnWin; that records
 * the previous and the new list before switchTo animates both and moves the marker. The slide
 * direction depends on lastItemId, so switches have to go through initColumnWin to keep it
 * current.
 */
#include "ColumnWin.h"

#include "BlogDataList.h"
#include "ColumnTopBar.h"
#include "SoundDataList.h"
#include "VideoDataList.h"
#include "bg/CommonBg.h"
#include "static/GlobalConstant.h"
#include "time/Tween.h"
#include "win/ContentWin.h"

ColumnWin::ColumnWin(ContentWin* content, int curLoadItemId)
{
    GlobalConstant::myColumnWin = this;
    if (content)
        content->addChild(this);
    columnTop = new ColumnTopBar(this);
    bg = new CommonBg();
    // Inserted at index 0 to lie beneath the top bar, which was added earlier and overlaps its
    // first 10 units: the background starts at 88 - 10 = 78.
    addChildAt(bg, 0);
    bg->setY(ColumnTopBar::HEIGHT - UNDER_BAR);

    const auto show = [](int id) { return [id] { showList(id); }; };
    blogDataList = new BlogDataList(maskHeight(), show(SOUND_LIST), bg);
    soundDataList = new SoundDataList(maskHeight(), show(BLOG_LIST), show(VIDEO_LIST), bg);
    videoDataList = new VideoDataList(maskHeight(), show(SOUND_LIST), bg);
    // Blogs stay at x 0 while the other two wait one page width to the right, out of view until
    // switchTo brings them in.
    soundDataList->setX(GlobalConstant::MAIN_WIDTH);
    videoDataList->setX(GlobalConstant::MAIN_WIDTH);
    initColumnWin(curLoadItemId);
}

double ColumnWin::maskHeight()
{
    return CommonBg::pageHeight() - ColumnTopBar::HEIGHT + UNDER_BAR;
}

void ColumnWin::initColumnWin(int id)
{
    if (id < BLOG_LIST || id > VIDEO_LIST)
        return;
    // Taken before myLoadItemId is overwritten. Choosing the current list again makes both ids
    // equal, and switchTo then skips the slide.
    lastItemId = myLoadItemId;
    myLoadItemId = id;
    if (id == BLOG_LIST)
        setBlog();
    else if (id == SOUND_LIST)
        setVoice();
    else
        setVideo();
}

void ColumnWin::setBlog()
{
    switchTo(BLOG_LIST);
}

void ColumnWin::setVoice()
{
    switchTo(SOUND_LIST);
}

void ColumnWin::setVideo()
{
    switchTo(VIDEO_LIST);
}

void ColumnWin::switchTo(int id)
{
    Node* coming = listOf(id);
    Node* going = listOf(lastItemId);
    if (!coming || !going)
        return;
    if (lastItemId != id) {
        // A list further right comes in from the right and pushes the old one to the left.
        const double side = lastItemId < id ? GlobalConstant::MAIN_WIDTH : -GlobalConstant::MAIN_WIDTH;
        // Placed anew each time, because a list may still lie on the side it last left by. After
        // 0, 1, 2, 0 the sound list is at the left, yet going from 0 to 1 must bring it in from
        // the right.
        coming->setX(side);
        Tween::to(going, {{Prop::X, -side}, {Prop::Alpha, 0}}, SWITCH_MS, Ease::CubicIn);
    }
    myLoadItemId = id;
    if (auto* bar = qobject_cast<ColumnTopBar*>(GlobalConstant::myColumnTopBar.data()))
        bar->setSelectBn(id + BLOG_MARKER);
    Tween::to(coming, {{Prop::X, 0}, {Prop::Alpha, 1}}, SWITCH_MS, Ease::CubicIn);
}

// For a valid list, switchTo sets the marker again to list + 1, so that value wins over `marker`.
// For a list id out of range only the marker moves.
void ColumnWin::selectSubList(int marker, int list)
{
    columnTop->setSelectBn(marker);
    initColumnWin(list);
}

void ColumnWin::showList(int id)
{
    if (auto* column = qobject_cast<ColumnWin*>(GlobalConstant::myColumnWin.data()))
        column->initColumnWin(id);
}

Node* ColumnWin::listOf(int id) const
{
    switch (id) {
    case BLOG_LIST:
        return blogDataList;
    case SOUND_LIST:
        return soundDataList;
    case VIDEO_LIST:
        return videoDataList;
    default:
        return nullptr;
    }
}

void ColumnWin::onRemoved()
{
    PageWin::onRemoved();
    removeChildren();
}

void ColumnWin::reloadLists()
{
    // A list that no longer exists reads as null through its QPointer, fails the cast and is
    // skipped.
    for (int id : {BLOG_LIST, SOUND_LIST, VIDEO_LIST})
        if (auto* list = qobject_cast<PostDataList*>(listOf(id)))
            list->reload(ColumnDataList::Scroll::Kept);
}
