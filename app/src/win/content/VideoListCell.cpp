/*
 * Passes its arguments on to the shared post row with the video kind, adding no parts or steps of
 * its own.
 */
#include "VideoListCell.h"

VideoListCell::VideoListCell(qint64 videoId, const QString& videoTitle, const QString& videoAbstract,
                             const QString& videoThumb, const QString& videoSharelink, const QString& videoQRCode,
                             int praiseNum, Node* parent)
    : PostListCell(ColumnDataList::Kind::Video, videoId, videoTitle, videoAbstract, videoThumb, videoSharelink,
                   videoQRCode, praiseNum, parent)
{
}
