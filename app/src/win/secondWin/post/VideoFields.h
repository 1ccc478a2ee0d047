#pragma once

#include "PostPictureSetup.h"
#include "PostThumbSlot.h"
#include "static/net/ColumnEndpoints.h"

#include <QPointer>

#include <optional>

class Draft;
class PostForm;
class Node;
class TextEntry;
class TouchArea;

// The form of a video post, the same in the release window and the editor:
// title, the video's address and the thumbnail, with the controls under
// their names (both windows derive from it). Each window names the missing
// title and address in its own words.
class VideoFields {
public:
    struct Toasts {
        QString noTitle;
        QString noLink;
    };

    VideoFields(PostForm* form, const PostPictureSetup& pictures, PostThumbSlot::History history, Toasts toasts);

    // The post as typed once title and address are filled; otherwise the
    // first one missing is named in a toast and nullopt returned.
    [[nodiscard]] std::optional<ColumnEndpoints::ArticleFields> checked() const;
    // Keeps every field in `draft`, showing what it kept; a window calls it once.
    void keepDraft(Draft* draft);
    // Puts a loaded post into the form, leaving the fields the doctor has
    // changed (keepDraft() first); false when the reply held none.
    bool fill(const ColumnReplies::PostDetails& post);

    // The viewer's delete callback; a negative index does nothing.
    void delThumb(int idx = -1);
    [[nodiscard]] PostThumbSlot* thumbnail() const { return m_thumb; }

    TextEntry* titleTxt;
    TextEntry* linkTxt;
    Node* mThumb;
    TouchArea* addThumbnailBn;

private:
    PostThumbSlot* m_thumb;
    Toasts m_toasts;
    QPointer<Draft> m_draft;
};
