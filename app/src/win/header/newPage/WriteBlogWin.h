#pragma once

#include "PostPublishWin.h"
#include "main/item/PictureUrls.h"
#include "win/secondWin/post/BlogFields.h"

class TouchArea;

// Writes a new blog article in the top-most layer: title, body, jump link,
// up to nine pictures and a thumbnail, each picture uploaded when picked.
// The chooser and the picture viewer open in the top-most layer too, above
// the window. Saving sends add_article.php; its close, after a save or a
// cancel, reloads the blog list.
class WriteBlogWin : public PostPublishWin, public BlogFields {
    Q_OBJECT
public:
    static inline const QString SAVED = QStringLiteral("博客文章保存成功");
    static inline const QString UPLOADED = QStringLiteral("上传图片成功");

    WriteBlogWin();

    // The picture ids and addresses in row order.
    [[nodiscard]] const QList<uint>& imgIdArr() const;
    [[nodiscard]] PictureUrls imgPictureArr() const;

    TouchArea* addPictureBn;

protected:
    void save() override;
    void onCleared() override;
};
