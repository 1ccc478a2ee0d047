/*
 * Binds PostDataList to video posts, loading them on construction and making a VideoListCell from
 * a post. Only the first of the base's two swipe callbacks is filled; the other is passed empty.
 */
#include "VideoDataList.h"

#include "VideoListCell.h"
#include "static/GlobalConstant.h"

VideoDataList::VideoDataList(double maskHeight, Swipe showSound, Node* parent)
    : PostDataList(Kind::Video, EMPTY_TEXT, maskHeight, std::move(showSound), {}, parent)
{
    GlobalConstant::myVideoDataList = this;
    getVideoDataListFromNet();
}

void VideoDataList::getVideoDataListFromNet()
{
    getFromNet();
}

void VideoDataList::resetVideoList()
{
    reload(Scroll::Kept);
}

void VideoDataList::clearVideoList()
{
    clearList();
}

PostListCell* VideoDataList::makeRow(const Post& post)
{
    return new VideoListCell(post.id, post.title, post.abstract, post.thumb, post.sharelink, post.qrcode, post.good);
}
