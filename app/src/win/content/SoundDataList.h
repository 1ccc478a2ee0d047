#pragma once

#include "PostDataList.h"

// The doctor's sound recordings; their rows play in place. Registered in GlobalConstant::mySoundDataList while
// in the display tree; editors reload it after a save or delete.
class SoundDataList : public PostDataList {
    Q_OBJECT
public:
    using Swipe = EasingAction::Callback;
    static inline const QString EMPTY_TEXT = QStringLiteral("没有健康一分钟数据");

    // Registers itself and asks for its posts at once; `showBlog` and `showVideo` run on swipes with the finger moving
    // right and left.
    SoundDataList(double maskHeight, Swipe showBlog, Swipe showVideo, Node* parent = nullptr);

    void getSoundDataListFromNet();
    void resetSoundList();
    void clearSoundList();
    // The last successful reply (empty before the first one).
    [[nodiscard]] const ColumnReplies::PostList& soundObj() const { return storedReply(); }

protected:
    PostListCell* makeRow(const Post& post) override;
};
