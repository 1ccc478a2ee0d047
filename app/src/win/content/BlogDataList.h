#pragma once

#include "PostDataList.h"

// The doctor's blog articles. Registered in GlobalConstant::myBlogDataList while
// in the display tree; editors reload it after a save or delete.
class BlogDataList : public PostDataList {
    Q_OBJECT
public:
    using Swipe = EasingAction::Callback;
    static inline const QString EMPTY_TEXT = QStringLiteral("没有医生博客数据");

    // Registers itself and asks for its posts at once; `showSound` runs on a swipe with the finger moving left.
    BlogDataList(double maskHeight, Swipe showSound, Node* parent = nullptr);

    void getBlogDataListFromNet();
    void resetBlogList();
    void clearBlogList();
    // The last successful reply (empty before the first one).
    [[nodiscard]] const ColumnReplies::PostList& blogObj() const { return storedReply(); }

protected:
    PostListCell* makeRow(const Post& post) override;
};
