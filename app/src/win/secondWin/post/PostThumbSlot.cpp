#include "PostThumbSlot.h"

#include "PictureDraftValue.h"
#include "PostPicturePick.h"
#include "display/Label.h"
#include "display/Rect.h"
#include "display/TouchArea.h"
#include "main/item/QuestionPictureItem.h"
#include "static/CommonInfoBall.h"
#include "static/input/Draft.h"
#include "static/theme/Theme.h"
#include "static/widgets/TextButton.h"

namespace {
constexpr double BUTTON_W = 200;
constexpr double BUTTON_H = 64;
} // namespace

PostThumbSlot::PostThumbSlot(PostPictureSetup setup, History history, Node* parent)
    : Node(parent), m_setup(std::move(setup)), m_history(history)
{
    auto* frame = new Rect(SIZE, SIZE, Theme::Page, this);
    frame->setBorder(2, Theme::Line);
    frame->setRadius(8);
    auto* none = new Label(QStringLiteral("无"), Theme::FontSmall, Theme::TextMuted, frame);
    none->setPos((SIZE - none->textWidth()) / 2, (SIZE - none->textHeight()) / 2);
    mThumb = new Node(this);
    addThumbnailBn = TextButton::make(
        this, QStringLiteral("选择缩略图"),
        {BUTTON_W, BUTTON_H, Theme::BrandLight, Theme::Brand, Theme::FontSmall, BUTTON_H / 2}, [this] { pick(); });
    addThumbnailBn->setPos(SIZE + Theme::Margin, (SIZE - BUTTON_H) / 2);
}

void PostThumbSlot::pick()
{
    Node* layer = m_setup.chooserLayer ? m_setup.chooserLayer() : nullptr;
    PostPicturePick::open(layer, lifetime(), m_setup.decodeFailure,
                          [this](const PostPicturePick::Stored& picture) { stored(picture.id, picture.url); });
}

void PostThumbSlot::stored(uint id, const QString& url)
{
    m_thumbId = id;
    m_thumbURL = url;
    if (m_history == History::NewestOnly)
        m_thumbArr = std::make_shared<QStringList>(QStringList{url});
    else
        m_thumbArr->append(url);
    if (!m_setup.uploadedToast.isEmpty())
        CommonInfoBall::show(m_setup.uploadedToast);
    putItem();
    changed();
}

void PostThumbSlot::keepDraft(Draft* draft)
{
    m_draft = draft;
    draft->bindValue(THUMB, draftValue(), [this](const QJsonValue& kept) {
        const ColumnReplies::Picture thumb = PictureDraftValue::picture(kept);
        show(thumb.id, thumb.url);
    });
}

void PostThumbSlot::showLoaded(uint id, const QString& url)
{
    if (!m_draft || m_draft->offerValue(THUMB, PictureDraftValue::of({id, url})))
        show(id, url);
    else if (!url.isEmpty())
        m_thumbArr->append(url);
}

void PostThumbSlot::show(uint id, const QString& url)
{
    m_thumbId = id;
    m_thumbURL = url;
    // A post without a thumbnail leaves nothing to page back to.
    if (!url.isEmpty())
        m_thumbArr->append(url);
    putItem();
}

void PostThumbSlot::changed()
{
    if (m_draft)
        m_draft->set(THUMB, draftValue());
}

QJsonValue PostThumbSlot::draftValue() const
{
    return PictureDraftValue::of({m_thumbId, m_thumbURL});
}

void PostThumbSlot::putItem()
{
    // The earlier item goes first, so the slot holds one item however often it is refilled.
    mThumb->removeChildren();
    m_item = new QuestionPictureItem(mThumb, m_thumbId, m_thumbURL, m_thumbArr, {0, 0, SIZE, SIZE},
                                     lifetime().guard([this](int idx) { delThumb(idx); }));
    m_item->setViewerLayer(m_setup.viewerLayer);
}

void PostThumbSlot::delThumb(int idx)
{
    if (idx < 0)
        return;
    mThumb->removeChildren();
    m_item = nullptr;
    m_thumbId = 0;
    m_thumbURL.clear();
    m_thumbArr = std::make_shared<QStringList>();
    changed();
}
