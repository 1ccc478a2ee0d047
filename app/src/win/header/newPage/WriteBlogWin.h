#pragma once

#include "PostPublishWin.h"
#include "main/item/PictureUrls.h"
#include "win/secondWin/post/BlogFields.h"

class Node;
class Rect;
class TextEntry;
class TouchArea;

// Writes a new blog article in the top-most layer: title, body, jump link,
// up to nine pictures and a thumbnail, each picture uploaded when picked.
// The chooser and the picture viewer open in the top-most layer too, above
// the window. Saving sends add_article.php; its close, after a save or a
// cancel, reloads the blog list.
class WriteBlogWin : public PostPublishWin {
    Q_OBJECT
public:
    static inline const QString SAVED = QStringLiteral("博客文章保存成功");
    static inline const QString UPLOADED = QStringLiteral("上传图片成功");

    WriteBlogWin();

    // The viewer's delete callbacks; a negative index does nothing.
    void delPicture(int idx = -1);
    void delThumb(int idx = -1);

    // The picture ids and addresses in row order, and the number of thumbnails in the row.
    [[nodiscard]] const QList<uint>& imgIdArr() const;
    [[nodiscard]] PictureUrls imgPictureArr() const;
    [[nodiscard]] uint _contentAmount() const;
    [[nodiscard]] PostThumbSlot* thumbnail() const { return m_fields.thumb; }
    [[nodiscard]] PostPictureStrip* pictureStrip() const { return m_fields.pictures; }

    TextEntry* titleTxt;
    TextEntry* contentTxt;
    TextEntry* linkTxt;
    Node* mPictureList;
    Rect* mMask;
    Node* mThumb;
    TouchArea* addPictureBn;
    TouchArea* addThumbnailBn;

protected:
    void save() override;
    void onCleared() override;

private:
    BlogFields m_fields;
};
