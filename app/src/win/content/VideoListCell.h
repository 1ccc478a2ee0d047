#pragma once

#include "PostListCell.h"

// A row of the video list: title, praise count, `editVideo` and `mShare`.
class VideoListCell : public PostListCell {
    Q_OBJECT
public:
    VideoListCell(qint64 videoId, const QString& videoTitle, const QString& videoAbstract, const QString& videoThumb,
                  const QString& videoSharelink, const QString& videoQRCode, int praiseNum = 0, Node* parent = nullptr);

    [[nodiscard]] Label* videoTitle() const { return titleTxt; }
    [[nodiscard]] TouchArea* editVideo() const { return editBn; }
};
