#pragma once

#include "PictureUrls.h"
#include "display/Node.h"

#include <QImage>

#include <functional>

class Picture;
class TouchArea;

// A thumbnail: a picture from an address (or one in memory) stretched to
// exactly its size; a quick tap opens the viewer on its list, at the first
// index holding its address, with its delete callback. The viewer opens in
// the third layer unless the thumbnail is given another one.
//
//     for (int i = 0; i < urls->size(); ++i)
//         new QuestionPictureItem(mPictureList, ids[i], urls->at(i), urls,
//                                 {i * QuestionPictureItem::STRIP_STEP, 0, 95, 95});
class QuestionPictureItem : public Node {
    Q_OBJECT
public:
    using DeleteCallback = std::function<void(int index)>;

    // Thumbnails of a strip stand this far apart.
    static constexpr double STRIP_STEP = 100;

    // A thumbnail of `url` in `parent` (which takes ownership) at `place`'s
    // position and whole-unit size; a tap opens the viewer on `list`. Only an
    // http or https address loads; another, or a failed load, leaves it
    // blank and still opening the viewer.
    QuestionPictureItem(Node* parent, uint itemId, const QString& url, PictureUrls list, const QRectF& place,
                        DeleteCallback onDelete = {});
    // A thumbnail of a picture in memory (no address): shown the same way,
    // opening nothing. A null image shows nothing and takes no touches.
    QuestionPictureItem(Node* parent, uint itemId, const QImage& bitmap, const QRectF& place);

    // The picture id from the server, for the caller's use.
    uint myItemID;

    // Names the layer the viewer opens in, asked at each tap: a window above
    // the third layer (the top-most one) must show its viewer above itself.
    void setViewerLayer(std::function<Node*()> layer) { m_viewerLayer = std::move(layer); }

    [[nodiscard]] QString url() const { return m_url; }
    [[nodiscard]] Picture* picture() const { return m_picture; }
    // Hides the thumbnail, stops its listeners and removes it from its parent.
    void Dispose() override;

private:
    QuestionPictureItem(Node* parent, uint itemId, const QRectF& place);
    void tapped();

    QString m_url;
    PictureUrls m_list;
    DeleteCallback m_onDelete;
    std::function<Node*()> m_viewerLayer;
    int m_w, m_h;
    Picture* m_picture = nullptr;
    TouchArea* m_area = nullptr;
};
