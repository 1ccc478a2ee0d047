/*
 * Shows a thumbnail and, on a quick tap, opens the viewer on the list it belongs to. Both public
 * constructors go through the private one, which makes the picture and the touch area, and then
 * decide whether touches are taken. The list is shared with the viewer, so the position is looked
 * up at the tap and not stored.
 */
#include "QuestionPictureItem.h"

#include "PictureShowWin.h"
#include "display/Picture.h"
#include "display/TouchArea.h"
#include "static/GlobalConstant.h"
#include "static/input/TapTest.h"
#include "win/thirdWin/ThirdLayerWin.h"

#include <cmath>

QuestionPictureItem::QuestionPictureItem(Node* parent, uint itemId, const QRectF& place)
    : Node(parent), myItemID(itemId), m_w(int(std::lround(place.width()))), m_h(int(std::lround(place.height())))
{
    setPos(place.x(), place.y());
    m_picture = new Picture(this);
    // Thumbnails fill their square keeping the picture's aspect.
    m_picture->setFill(Picture::Fill::Crop);
    m_picture->setSize(m_w, m_h);
    // Touches are taken from the start, before the picture arrives.
    m_area = new TouchArea(m_w, m_h, this);
    new TapTest(
        m_area, [this] { tapped(); }, TapTest::Rule::TimeOnly);
}

QuestionPictureItem::QuestionPictureItem(Node* parent, uint itemId, const QString& url, PictureUrls list,
                                         const QRectF& place, DeleteCallback onDelete)
    : QuestionPictureItem(parent, itemId, place)
{
    m_url = url;
    m_list = std::move(list);
    m_onDelete = std::move(onDelete);
    if (isWebPicture(url))
        m_picture->setSource(QUrl(url));
    // Depends on the address alone, not on whether the picture loads.
    m_area->setActive(!url.isEmpty());
}

QuestionPictureItem::QuestionPictureItem(Node* parent, uint itemId, const QImage& bitmap, const QRectF& place)
    : QuestionPictureItem(parent, itemId, place)
{
    if (!bitmap.isNull())
        m_picture->setImage(bitmap);
    m_area->setActive(!bitmap.isNull());
}

void QuestionPictureItem::tapped()
{
    // A thumbnail made from a picture in memory has no list and ends here.
    if (!m_list)
        return;
    GlobalConstant::myPictureArray = *m_list;
    // An address no longer in the list gives -1, and no viewer opens.
    const int index = m_list->indexOf(m_url);
    Node* layer = m_viewerLayer ? m_viewerLayer() : GlobalConstant::myThirdWin.data();
    if (index < 0 || m_url.isEmpty() || !layer)
        return;
    new PictureShowWin(layer, m_list, index, m_onDelete);
}

void QuestionPictureItem::Dispose()
{
    setVisible(false);
    removeFromParent();
}
