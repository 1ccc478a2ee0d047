/*
 * Binds PostDataList to sound posts: the constructor registers the list and starts loading, and
 * makeRow() turns a post into a SoundDataCell. The other methods forward to the base; a reset
 * reloads with the scroll position kept.
 */
#include "SoundDataList.h"

#include "SoundDataCell.h"
#include "static/GlobalConstant.h"

SoundDataList::SoundDataList(double maskHeight, Swipe showBlog, Swipe showVideo, Node* parent)
    : PostDataList(Kind::Sound, EMPTY_TEXT, maskHeight, std::move(showBlog), std::move(showVideo), parent)
{
    GlobalConstant::mySoundDataList = this;
    getSoundDataListFromNet();
}

void SoundDataList::getSoundDataListFromNet()
{
    getFromNet();
}

void SoundDataList::resetSoundList()
{
    reload(Scroll::Kept);
}

void SoundDataList::clearSoundList()
{
    clearList();
}

PostListCell* SoundDataList::makeRow(const Post& post)
{
    return new SoundDataCell(post.id, post.title, post.abstract, post.thumb, post.sharelink, post.qrcode, post.good);
}
