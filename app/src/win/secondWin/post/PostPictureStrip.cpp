/*
 * Shows a post's pictures as a scrolling row of thumbnails beside an add button. A tap leads
 * through pick() and upload() to stored(), while draft and server pictures enter through join()
 * and are drawn by showImages(). m_ids, *m_urls and m_items run in parallel, one index meaning the
 * same picture in each, and m_count follows the thumbnails. Each path that adds or removes
 * pictures must keep them in step, refresh the count, and call changed() if the draft should learn
 * of it.
 */
#include "PostPictureStrip.h"

#include "PictureDraftValue.h"
#include "PostPicturePick.h"
#include "display/Label.h"
#include "display/Rect.h"
#include "display/TouchArea.h"
#include "main/item/QuestionPictureItem.h"
#include "static/CameraWin.h"
#include "static/CommonInfoBall.h"
#include "static/EasingX.h"
#include "static/input/Draft.h"
#include "static/input/TapTest.h"
#include "static/theme/Theme.h"

PostPictureStrip::PostPictureStrip(PostPictureSetup setup, double width, Node* parent)
    : Node(parent), m_setup(std::move(setup))
{
    const double maskWidth = width - SIZE - Theme::Margin / 2;
    mMask = new Rect(maskWidth, SIZE, Qt::transparent, this);
    mPictureList = new Node(this);
    // The row is as long as its mask even while empty, so a drag starts anywhere on it.
    new Rect(maskWidth, SIZE, Qt::transparent, mPictureList);
    m_scroller = new EasingX(mPictureList, mMask, mMask->x());

    addBn = new TouchArea(SIZE, SIZE, this);
    addBn->setX(width - SIZE);
    auto* face = new Rect(SIZE, SIZE, Theme::BrandLight, addBn);
    face->setRadius(8);
    face->setBorder(2, Theme::Brand);
    auto* plus = new Label(QStringLiteral("+"), Theme::FontTitle + 12, Theme::Brand, addBn);
    // Above the middle: the count sits under it.
    plus->setPos((SIZE - plus->textWidth()) / 2, (SIZE - plus->textHeight()) / 2 - 14);
    new TapTest(
        addBn, [this] { pick(); }, TapTest::Rule::Button);
    countTxt = new Label(QString(), Theme::FontSmall, Theme::Brand, addBn);
    buildFade(maskWidth);
    showCount();
}

void PostPictureStrip::buildFade(double maskWidth)
{
    constexpr int STEPS = 6;
    constexpr double STEP_W = 8;
    mFade = new Node(this);
    // Six strips of 8 cover the last 48 of the mask, their opacity rising from 1/7 to 6/7 of the
    // card colour, so cut-off thumbnails seem to fade out.
    mFade->setX(maskWidth - STEPS * STEP_W);
    for (int i = 0; i < STEPS; ++i) {
        QColor veil = Theme::Card;
        veil.setAlphaF(double(i + 1) / (STEPS + 1));
        new Rect(STEP_W, SIZE, veil, mFade);
        mFade->childAt(i)->setX(i * STEP_W);
    }
}

void PostPictureStrip::showCount()
{
    countTxt->setText(QStringLiteral("%1/%2").arg(m_count).arg(MAX_PICTURES));
    countTxt->setPos((SIZE - countTxt->textWidth()) / 2, SIZE - countTxt->textHeight() - 4);
    // Each thumbnail takes STEP, but the last needs no gap after it. Three therefore span 3 * STEP
    // less one gap of STEP - SIZE, and the fade appears only when that exceeds the mask.
    mFade->setVisible(m_count * STEP - (STEP - SIZE) > mMask->rectWidth());
}

void PostPictureStrip::pick()
{
    // Counts stored pictures only; uploads still under way are caught by the second check in
    // stored().
    if (m_ids.size() >= MAX_PICTURES) {
        CommonInfoBall::show(LIMIT_REACHED);
        return;
    }
    Node* layer = m_setup.chooserLayer ? m_setup.chooserLayer() : nullptr;
    if (layer)
        new CameraWin(layer, lifetime(), [this](const QString& file) { upload(file); });
}

void PostPictureStrip::upload(const QString& file)
{
    PostPicturePick::upload(file, lifetime(), m_setup.decodeFailure,
                            [this](const PostPicturePick::Stored& picture) { stored(picture.id, picture.url); });
}

void PostPictureStrip::stored(uint id, const QString& url)
{
    // Uploads picked before the row filled up may still come in.
    if (m_ids.size() >= MAX_PICTURES) {
        CommonInfoBall::show(LIMIT_REACHED);
        return;
    }
    m_ids.append(id);
    m_urls->append(url);
    // addThumbnail() reads the id and address at this position, so both lists must be extended
    // first. m_count is still the new picture's index here and is raised afterwards.
    addThumbnail(int(m_count));
    ++m_count;
    showCount();
    changed();
    if (!m_setup.uploadedToast.isEmpty())
        CommonInfoBall::show(m_setup.uploadedToast);
}

void PostPictureStrip::keepDraft(Draft* draft)
{
    m_draft = draft;
    draft->bindValue(PICTURES, PictureDraftValue::ofList(pictures()), [this](const QJsonValue& kept) {
        // The result is ignored: kept pictures beyond the limit are dropped without a toast.
        join(PictureDraftValue::list(kept));
        showImages();
    });
}

void PostPictureStrip::appendLoaded(const QList<ColumnReplies::Picture>& pictures)
{
    if (!join(pictures))
        CommonInfoBall::show(LIMIT_REACHED);
    showImages();
    if (m_draft) {
        // The draft is given the server's list by itself first, then the merged row through
        // changed(). A row holding 5 that loads 3 and 5 becomes 5, 3.
        m_draft->loaded(PICTURES, PictureDraftValue::ofList(pictures));
        changed();
    }
}

bool PostPictureStrip::join(const QList<ColumnReplies::Picture>& pictures)
{
    for (const ColumnReplies::Picture& picture : pictures) {
        // A picture already in the row is passed over before the limit is tested, so a full row
        // meeting only known ids still returns true. On false, the pictures added before the limit
        // stay. No thumbnails are made here, so callers follow with showImages().
        if (m_ids.contains(picture.id))
            continue;
        if (m_ids.size() >= MAX_PICTURES)
            return false;
        m_ids.append(picture.id);
        m_urls->append(picture.url);
    }
    return true;
}

QList<ColumnReplies::Picture> PostPictureStrip::pictures() const
{
    QList<ColumnReplies::Picture> row;
    for (int i = 0; i < m_ids.size(); ++i)
        row.append({m_ids.at(i), m_urls->at(i)});
    return row;
}

void PostPictureStrip::changed()
{
    if (m_draft)
        m_draft->set(PICTURES, PictureDraftValue::ofList(pictures()));
}

void PostPictureStrip::showImages()
{
    // Rebuilds every thumbnail from the lists, since join() may have added several at once.
    for (QuestionPictureItem* item : std::as_const(m_items))
        item->Dispose();
    m_items.clear();
    m_count = 0;
    for (int i = 0; i < m_ids.size(); ++i) {
        addThumbnail(i);
        ++m_count;
    }
    showCount();
}

void PostPictureStrip::addThumbnail(int position)
{
    // Every item is handed the same m_urls pointer rather than a list of its own. The guard ties
    // the delete callback to this strip's lifetime.
    auto* item = new QuestionPictureItem(mPictureList, m_ids.at(position), m_urls->at(position), m_urls,
                                         {position * STEP, 0, SIZE, SIZE},
                                         lifetime().guard([this](int idx) { delPicture(idx); }));
    item->setViewerLayer(m_setup.viewerLayer);
    m_items.append(item);
}

void PostPictureStrip::delPicture(int idx)
{
    if (idx < 0 || idx >= m_items.size())
        return;
    // Later thumbnails close the gap while the old indexes still hold: removing index 1 of four
    // moves items 2 and 3 to 1 * STEP and 2 * STEP.
    for (int i = idx + 1; i < m_items.size(); ++i)
        m_items.at(i)->setX((i - 1) * STEP);
    m_ids.removeAt(idx);
    m_urls->removeAt(idx);
    m_items.takeAt(idx)->Dispose();
    --m_count;
    showCount();
    changed();
}

void PostPictureStrip::onRemoved()
{
    m_scroller->Dispose();
}
