#pragma once

#include "PostListCell.h"

// A row of the blog list: title, praise count, `editBlog` and `mShare`.
class BlogListCell : public PostListCell {
    Q_OBJECT
public:
    BlogListCell(qint64 blogId, const QString& blogTitle, const QString& blogAbstract, const QString& blogThumb,
                 const QString& blogSharelink, const QString& blogQRCode, int praiseNum = 0, Node* parent = nullptr);

    [[nodiscard]] Label* blogTitle() const { return titleTxt; }
    [[nodiscard]] TouchArea* editBlog() const { return editBn; }
};
