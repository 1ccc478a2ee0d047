/*
 * Turns the common post list into the blog list: loading, clearing and reloading with the scroll
 * kept go to the base class, and makeRow chooses the cell for a post.
 */
#include "BlogDataList.h"

#include "BlogListCell.h"
#include "static/GlobalConstant.h"

BlogDataList::BlogDataList(double maskHeight, Swipe showSound, Node* parent)
    : PostDataList(Kind::Blog, EMPTY_TEXT, maskHeight, {}, std::move(showSound), parent)
{
    GlobalConstant::myBlogDataList = this;
    getBlogDataListFromNet();
}

void BlogDataList::getBlogDataListFromNet()
{
    getFromNet();
}

void BlogDataList::resetBlogList()
{
    reload(Scroll::Kept);
}

void BlogDataList::clearBlogList()
{
    clearList();
}

PostListCell* BlogDataList::makeRow(const Post& post)
{
    return new BlogListCell(post.id, post.title, post.abstract, post.thumb, post.sharelink, post.qrcode, post.good);
}
