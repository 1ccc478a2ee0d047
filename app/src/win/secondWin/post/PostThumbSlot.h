#pragma once

#include "PostPictureSetup.h"
#include "display/Node.h"
#include "main/item/PictureUrls.h"
#include "main/item/QuestionPictureItem.h"

#include <QJsonValue>
#include <QPointer>

class Draft;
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
    static inline const QString THUMB = QStringLiteral("thumb");

    PostThumbSlot(PostPictureSetup setup, History history, Node* parent = nullptr);

    // Opens the chooser; the stored picture becomes the thumbnail.
    void pick();
    // Keeps the slot in `draft` as the field THUMB, showing the kept thumbnail if there is one.
    void keepDraft(Draft* draft);
    // Shows the post's own thumbnail as loaded (id 0 and an empty address
    // show an empty slot that reacts to nothing), unless the doctor picked or
    // deleted one since; its address joins thumbArr either way.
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
    void show(uint id, const QString& url);
    // Tells the draft the slot changed.
    void changed();
    [[nodiscard]] QJsonValue draftValue() const;

    PostPictureSetup m_setup;
    History m_history;
    uint m_thumbId = 0;
    QString m_thumbURL;
    PictureUrls m_thumbArr = std::make_shared<QStringList>();
    QPointer<QuestionPictureItem> m_item;
    QPointer<Draft> m_draft;
};
