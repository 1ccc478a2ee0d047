/*
 * Passes its arguments on to PostListCell with the kind fixed to Blog, so it adds no state or
 * behaviour here.
 */
#include "BlogListCell.h"

BlogListCell::BlogListCell(qint64 blogId, const QString& blogTitle, const QString& blogAbstract,
                           const QString& blogThumb, const QString& blogSharelink, const QString& blogQRCode,
                           int praiseNum, Node* parent)
    : PostListCell(ColumnDataList::Kind::Blog, blogId, blogTitle, blogAbstract, blogThumb, blogSharelink, blogQRCode,
                   praiseNum, parent)
{
}
