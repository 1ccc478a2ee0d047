#pragma once

#include "PostDataList.h"

// The doctor's videos. Registered in GlobalConstant::myVideoDataList while
// in the display tree; editors reload it after a save or delete.
class VideoDataList : public PostDataList {
    Q_OBJECT
public:
    using Swipe = EasingAction::Callback;
    static inline const QString EMPTY_TEXT = QStringLiteral("没有专家讲坛数据");

    // Registers itself and asks for its posts at once; `showSound` runs on a swipe with the finger moving right.
    VideoDataList(double maskHeight, Swipe showSound, Node* parent = nullptr);

    void getVideoDataListFromNet();
    void resetVideoList();
    void clearVideoList();
    // The last successful reply (empty before the first one).
    [[nodiscard]] const ColumnReplies::PostList& videoObj() const { return storedReply(); }

protected:
    PostListCell* makeRow(const Post& post) override;
};
