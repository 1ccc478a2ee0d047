#pragma once

#include "PostPictureSetup.h"
#include "display/Node.h"
#include "main/item/PictureUrls.h"
#include "main/item/QuestionPictureItem.h"

#include <QPointer>

class TouchArea;

// The thumbnail picture of a post: a slot of one 95 x 95 item, mThumb, and
// addThumbnailBn, which picks and uploads a new one. thumbId 0 is no
// thumbnail. thumbArr is what the viewer pages through from the slot: a new
// window keeps only the newest thumbnail there, an editor every thumbnail of
// its visit; a delete from the viewer empties the slot and the list.
class PostThumbSlot : public Node {
    Q_OBJECT
public:
    enum class History { NewestOnly, Visit };

    static constexpr double SIZE = 95;

    PostThumbSlot(PostPictureSetup setup, History history, Node* parent = nullptr);

    // Opens the chooser; the stored picture becomes the thumbnail.
    void pick();
    // Shows the post's own thumbnail as loaded (id 0 and an empty address
    // show an empty slot that reacts to nothing); its address joins thumbArr.
    void showLoaded(uint id, const QString& url);
    // The viewer's delete: empties the slot. A negative index does nothing.
    void delThumb(int idx = -1);

    [[nodiscard]] uint thumbId() const { return m_thumbId; }
    [[nodiscard]] QString thumbURL() const { return m_thumbURL; }
    [[nodiscard]] PictureUrls thumbArr() const { return m_thumbArr; }
    // The item in the slot; nullptr while it is empty.
    [[nodiscard]] QuestionPictureItem* item() const { return m_item; }

    Node* mThumb = nullptr;
    TouchArea* addThumbnailBn = nullptr;

private:
    void stored(uint id, const QString& url);
    void putItem();

    PostPictureSetup m_setup;
    History m_history;
    uint m_thumbId = 0;
    QString m_thumbURL;
    PictureUrls m_thumbArr = std::make_shared<QStringList>();
    QPointer<QuestionPictureItem> m_item;
};
