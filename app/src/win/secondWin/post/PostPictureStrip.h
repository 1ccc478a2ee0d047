#pragma once

#include "PostPictureSetup.h"
#include "display/Node.h"
#include "main/item/PictureUrls.h"
#include "static/net/ColumnReplies.h"

#include <QList>
#include <QPointer>

class Draft;
class EasingX;
class Label;
class QuestionPictureItem;
class Rect;
class TouchArea;

// The row of a blog post's pictures: 95 x 95 thumbnails STEP units apart in
// mPictureList, dragged sideways under mMask, and the add button. The picture
// ids and addresses are two lists in row order; entry k of both belongs to
// thumbnail k, and the address list is the one every thumbnail's viewer
// pages through. At most MAX_PICTURES; only stored pictures count.
class PostPictureStrip : public Node {
    Q_OBJECT
public:
    static constexpr int MAX_PICTURES = 9;
    static constexpr double SIZE = 95;
    static constexpr double STEP = 100;
    static inline const QString PICTURES = QStringLiteral("pictures");
    static inline const QString LIMIT_REACHED = QStringLiteral("对不起，最多只能上传9张图片");

    // A row `width` units wide, the add button at its right end.
    PostPictureStrip(PostPictureSetup setup, double width, Node* parent = nullptr);

    // The add button: refuses with LIMIT_REACHED when the row is full,
    // otherwise opens the chooser; the stored picture joins the row.
    void pick();
    // Uploads a picked picture; once stored it joins the row.
    void upload(const QString& file);
    // Keeps the row in `draft` as the field PICTURES, showing the kept row if there is one.
    void keepDraft(Draft* draft);
    // Appends a loaded post's pictures after those in the row, in order, and
    // rebuilds the row; those already in it are not added again. Those past
    // MAX_PICTURES stay out, with LIMIT_REACHED.
    void appendLoaded(const QList<ColumnReplies::Picture>& pictures);
    // Rebuilds the row from the two lists.
    void showImages();
    // The viewer's delete: takes the picture at `idx` out of the row and out
    // of both lists once; the thumbnails behind it close up. A negative or
    // unknown index does nothing.
    void delPicture(int idx = -1);

    [[nodiscard]] const QList<uint>& ids() const { return m_ids; }
    [[nodiscard]] PictureUrls urls() const { return m_urls; }
    [[nodiscard]] uint count() const { return m_count; }
    // The thumbnail at `position`; nullptr when there is none.
    [[nodiscard]] QuestionPictureItem* thumbnail(int position) const { return m_items.value(position); }

    Rect* mMask = nullptr;
    Node* mPictureList = nullptr;
    TouchArea* addBn = nullptr;
    // "4/9" under the add button: the pictures in the row, of the most it takes.
    Label* countTxt = nullptr;
    // The mask's right edge fades out while the row holds more than it shows.
    Node* mFade = nullptr;

protected:
    void onRemoved() override;

private:
    void stored(uint id, const QString& url);
    void addThumbnail(int position);
    void buildFade(double maskWidth);
    // Brings the count and the fade up to date with the row.
    void showCount();
    // Adds the pictures not yet in the row, as many as fit; false when some did not fit.
    bool join(const QList<ColumnReplies::Picture>& pictures);
    [[nodiscard]] QList<ColumnReplies::Picture> pictures() const;
    // Tells the draft the row changed.
    void changed();

    PostPictureSetup m_setup;
    EasingX* m_scroller = nullptr;
    QList<uint> m_ids;
    PictureUrls m_urls = std::make_shared<QStringList>();
    QList<QuestionPictureItem*> m_items;
    uint m_count = 0;
    QPointer<Draft> m_draft;
};
