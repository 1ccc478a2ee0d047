#pragma once

#include "PostPictureSetup.h"
#include "PostThumbSlot.h"
#include "static/net/ColumnEndpoints.h"

#include <QPointer>

#include <optional>

class Draft;
class PostForm;
class PostPictureStrip;
class Node;
class Rect;
class TextEntry;
class TouchArea;

// The form of a blog article, the same in the write window and the editor
// (both derive from it): title, body, jump link, the row of up to nine
// pictures and the thumbnail, with the controls under their names.
class BlogFields {
public:
    static inline const QString NO_TITLE = QStringLiteral("请填写文章标题");
    static inline const QString NO_CONTENT = QStringLiteral("请填写文章内容或跳转链接");

    // Adds the rows to `form`; the row's pictures and the thumbnail come and
    // show as their setups say.
    BlogFields(PostForm* form, const PostPictureSetup& pictureSetup, const PostPictureSetup& thumbSetup,
               PostThumbSlot::History history);

    // The article as typed once the title and the body or link are filled;
    // otherwise the first one missing is named in a toast and nullopt returned.
    [[nodiscard]] std::optional<ColumnEndpoints::ArticleFields> checked() const;
    // Keeps every field in `draft`, showing what it kept; a window calls it once.
    void keepDraft(Draft* draft);
    // Puts a loaded article into the form, leaving the fields the doctor has
    // changed (keepDraft() first); false when the reply held none.
    bool fill(const ColumnReplies::PostDetails& post);

    // The viewer's delete callbacks; a negative index does nothing.
    void delPicture(int idx = -1);
    void delThumb(int idx = -1);

    // The number of thumbnails in the row.
    [[nodiscard]] uint _contentAmount() const;
    [[nodiscard]] PostPictureStrip* pictureStrip() const { return m_pictures; }
    [[nodiscard]] PostThumbSlot* thumbnail() const { return m_thumb; }

    TextEntry* titleTxt;
    TextEntry* contentTxt;
    TextEntry* linkTxt;
    Node* mPictureList;
    Rect* mMask;
    Node* mThumb;
    TouchArea* addThumbnailBn;

private:
    PostPictureStrip* m_pictures;
    PostThumbSlot* m_thumb;
    QPointer<Draft> m_draft;
};
