#pragma once

#include "main/item/PictureUrls.h"
#include "post/BlogFields.h"
#include "post/PostEditorWin.h"

class TouchArea;

// Changes or deletes a blog article in the second layer: the article's form
// loaded by its id, the chooser and the picture viewer in the third layer.
// A save or delete closes it and reloads the blog list. It sets no registry
// entry of its own.
class EditBlogWin : public PostEditorWin, public BlogFields {
    Q_OBJECT
public:
    static inline const QString PICTURE_UPLOADED = QStringLiteral("图片上传成功");
    static inline const QString THUMB_UPLOADED = QStringLiteral("上传图片成功");

    // Builds the editor for article `blogId`, adds it to the second layer and
    // loads the article; the opening row slides it in.
    explicit EditBlogWin(qint64 blogId);

    // The chooser's completion for an article picture: uploads `promise`.
    void getPictureData(const QString& promise);
    // Rebuilds the picture row from the two lists.
    void showBlogImage();

    // The picture ids and addresses in row order.
    [[nodiscard]] const QList<uint>& myImgIdArr() const;
    [[nodiscard]] PictureUrls myImgUrlArr() const;

    const qint64 myBlogId;
    TouchArea* addImageBn;

protected:
    bool fill(const ColumnReplies::PostDetails& post) override { return BlogFields::fill(post); }
    [[nodiscard]] std::optional<ColumnEndpoints::ArticleFields> checkedFields() const override { return checked(); }
};
