/*
 * Shows one picture of a shared address list at a time and turns touches into dragging, zooming,
 * paging, retrying and closing. At the centre, show() drops the old picture, starts the new load
 * and leaves the outcome to arrived() or loadFailed(), which act only if their picture is still
 * m_shown. A press records where everything stood, dragged() works from that record, and
 * released() decides whether it was a tap. Once a failure text is set, a timer turns a load that
 * takes too long into a failure.
 */
#include "PictureShowWin.h"

#include "display/Label.h"
#include "display/Picture.h"
#include "display/PinchRecognizer.h"
#include "display/Rect.h"
#include "display/Stage.h"
#include "display/TouchArea.h"
#include "static/GetNetData.h"
#include "static/GlobalConstant.h"
#include "static/input/FingerFollower.h"
#include "static/input/TapTest.h"
#include "static/theme/Theme.h"
#include "time/Scheduler.h"
#include "win/ConfirmWin.h"

#include <cmath>

namespace {
constexpr double BUTTON_W = 200;
constexpr double BUTTON_H = 80;
constexpr double DIMMED = 0.35;
// The band around the failure text that takes the retry tap.
constexpr double RETRY_BAND_H = 200;
} // namespace

PictureShowWin::PictureShowWin(Node* m, PictureUrls arrURL, int idx, DeleteCallback delfunc)
    : m_urls(arrURL ? std::move(arrURL) : std::make_shared<QStringList>()), m_onDelete(std::move(delfunc)),
      m_loadTimer(lifetime(), GetNetData::TIMEOUT_MS, 1)
{
    // A scale of zero or less counts as 1, so the division below holds; rounding up leaves no gap
    // at the bottom.
    const double scale = GlobalConstant::myScale > 0 ? GlobalConstant::myScale : 1;
    m_height = std::ceil(GlobalConstant::myStageHeight / scale);
    mPictureShowBackground = new Rect(GlobalConstant::MAIN_WIDTH, m_height, Qt::black, this);
    mPicture = new Node(this);
    // The origin of mPicture is the middle of the screen and pictures are centred on it, so
    // scaling this node zooms about the picture's own middle.
    mPicture->setPos(GlobalConstant::MAIN_WIDTH / 2.0, m_height / 2);
    mControl = new TouchArea(GlobalConstant::MAIN_WIDTH, m_height, this);
    mControl->setAlpha(0);
    mControl->onPress = [this](QPointF local) { pressed(local); };
    m_finger = new FingerFollower(lifetime(), this);
    m_finger->onFrame = [this] { dragged(); };
    m_finger->onRelease = [this](QPointF) { released(); };
    m_pinch = new PinchRecognizer(mControl);
    m_pinch->onPinch = [this](double factor, QPointF) { pinched(factor); };
    m_pinch->onPinchEnd = [this] { pinched(1); };

    mPictureShowFooter = new Node(this);
    mPictureShowFooter->setY(m_height - FOOTER_H);
    new Rect(GlobalConstant::MAIN_WIDTH, FOOTER_H, QColor(0, 0, 0, 0xb0), mPictureShowFooter);
    mPrevPoint = addFooterButton(QStringLiteral("上一张"), Theme::BrandDark);
    mNextPoint = addFooterButton(QStringLiteral("下一张"), Theme::BrandDark);
    mDelete = addFooterButton(QStringLiteral("删除"), Theme::Danger);
    positionTxt = new Label(QString(), Theme::FontBody, Theme::TextOnBrand, this);
    positionTxt->setY(Theme::Margin);
    loadingTxt = new Label(LOADING_TEXT, Theme::FontBody, Theme::TextOnBrand, this);
    loadingTxt->setPos((GlobalConstant::MAIN_WIDTH - loadingTxt->textWidth()) / 2,
                       (m_height - loadingTxt->textHeight()) / 2);
    loadingTxt->setVisible(false);
    failedTxt = new Label(QString(), Theme::FontBody, Theme::TextOnBrand, this);
    failedTxt->setVisible(false);
    // The tick fails whichever picture is shown by then, and does nothing when there is none.
    m_loadTimer.onTick = [this] { loadFailed(m_shown); };
    new TapTest(
        mPrevPoint, [this] { show(m_index - 1); }, TapTest::Rule::Button);
    new TapTest(
        mNextPoint, [this] { show(m_index + 1); }, TapTest::Rule::Button);
    new TapTest(
        mDelete, [this] { askDelete(); }, TapTest::Rule::Button);
    // Must come before show(): the footer layout done there leaves out hidden buttons.
    if (!m_onDelete) {
        mDelete->parentNode()->setAlpha(0);
        mDelete->parentNode()->setVisible(false);
        mDelete->setActive(false);
    }

    if (m)
        m->addChild(this);
    show(idx);
}

PictureShowWin::PictureShowWin(Node* m, const QImage& picture)
    : PictureShowWin(m, std::make_shared<QStringList>(QStringList{QString()}))
{
    // The delegated constructor already ran show(0), but with m_memoryPicture still null, so it
    // has to run again once the picture is set.
    m_memoryPicture = picture;
    show(0);
}

TouchArea* PictureShowWin::addFooterButton(const QString& caption, const QColor& color)
{
    auto* face = new Rect(BUTTON_W, BUTTON_H, color, mPictureShowFooter);
    face->setRadius(Theme::Radius);
    face->setY((FOOTER_H - BUTTON_H) / 2);
    auto* text = new Label(caption, Theme::FontBody, Theme::TextOnBrand, face);
    text->setPos((BUTTON_W - text->textWidth()) / 2, (BUTTON_H - text->textHeight()) / 2);
    // The touch area is a child of its face, which is why other methods reach the face through
    // parentNode().
    return new TouchArea(BUTTON_W, BUTTON_H, face);
}

void PictureShowWin::show(int index)
{
    // This check also ends the paging: the buttons ask for the index before or after without
    // testing it. A retry passes the current index again.
    if (index < 0 || index >= m_urls->size())
        return;
    m_index = index;
    showPaging();
    // Whatever was shown (or is still on its way) goes: only this index's picture may appear.
    if (m_shown)
        mPicture->removeChild(m_shown);
    m_shown = nullptr;
    m_loadTimer.reset();
    failedTxt->setVisible(false);
    const QString url = m_urls->at(index);
    const bool inMemory = url.isEmpty() && !m_memoryPicture.isNull();
    showLoading(false);
    // An address that may not be loaded leaves m_shown null, with neither the loading nor the
    // failure text.
    if (!inMemory && !isWebPicture(url))
        return;
    showLoading(true);
    auto* picture = new Picture(mPicture);
    picture->setVisible(false);
    picture->setFill(Picture::Fill::Stretch);
    m_shown = picture;
    // Each handler carries its own picture, so a late signal from a replaced one no longer matches
    // m_shown and is dropped.
    connect(picture, &Picture::loaded, this, [this, picture] { arrived(picture); });
    connect(picture, &Picture::failed, this, [this, picture] { loadFailed(picture); });
    if (inMemory)
        picture->setImage(m_memoryPicture);
    else
        picture->setSource(QUrl(url));
    // The outcome may be known already: a ready picture is shown now, and the timer starts only if
    // a failure text is set and the load has not failed yet.
    if (picture->isReady())
        arrived(picture);
    else if (!failedTxt->text().isEmpty() && picture == m_shown && !isFailed())
        m_loadTimer.start();
}

void PictureShowWin::setFailureText(const QString& text)
{
    failedTxt->setText(text);
    failedTxt->setPos((GlobalConstant::MAIN_WIDTH - failedTxt->textWidth()) / 2,
                      (m_height - failedTxt->textHeight()) / 2);
    // The first load begins in the constructor, before a text can be set, so its timer starts
    // here. A picture that failed earlier without a text is still in m_shown and gets the text
    // when this timer runs out.
    if (m_shown && !m_shown->isVisible() && !m_loadTimer.isRunning())
        m_loadTimer.start();
}

bool PictureShowWin::isFailed() const
{
    return failedTxt->isVisible();
}

void PictureShowWin::loadFailed(Picture* picture)
{
    if (!picture || picture != m_shown)
        return;
    showLoading(false);
    // Without a text the picture stays in m_shown, hidden, and can still appear if it arrives
    // later.
    if (failedTxt->text().isEmpty())
        return;
    m_loadTimer.reset();
    // A picture that comes after all is not waited for: its load ends here, so the tap asks anew.
    m_shown->setSource(QUrl());
    mPicture->removeChild(m_shown);
    m_shown = nullptr;
    failedTxt->setVisible(true);
}

bool PictureShowWin::onFailureText(QPointF local) const
{
    // The band spans the full width and 100 units either way: in a viewer 1000 high, a tap with y
    // from 400 to 600 retries.
    return isFailed() && std::abs(local.y() - m_height / 2) <= RETRY_BAND_H / 2;
}

void PictureShowWin::arrived(Picture* picture)
{
    if (picture != m_shown || picture->isVisible())
        return;
    const QSize natural = picture->naturalSize();
    // A width of zero would break the division below; such a picture stays hidden.
    if (natural.width() <= 0 || natural.height() <= 0)
        return;
    // The width is fixed and the height follows the aspect: 1200 by 900 becomes 600 by 450, placed
    // at (-300, -225) so its middle lies on the origin of mPicture.
    const double h = std::round(natural.height() * PICTURE_WIDTH / natural.width());
    picture->setSize(PICTURE_WIDTH, h);
    picture->setPos(-PICTURE_WIDTH / 2, -h / 2);
    picture->setVisible(true);
    m_loadTimer.reset();
    showLoading(false);
    // Zoom and drag were applied to the shared parent node, so each new picture has to start them
    // over.
    mPicture->setScale(1);
    mPicture->setPos(GlobalConstant::MAIN_WIDTH / 2.0, m_height / 2);
}

QSizeF PictureShowWin::shownSize() const
{
    if (!m_shown || !m_shown->isVisible())
        return {};
    const QRectF b = m_shown->localBounds();
    // The zoom sits on mPicture, not on the picture itself: 600 by 450 at scale 2 gives 1200 by
    // 900.
    return b.size() * mPicture->scale();
}

void PictureShowWin::pressed(QPointF local)
{
    m_pressTime = Scheduler::instance()->now();
    m_pressPointer = local;
    m_pressPicturePos = QPointF(mPicture->x(), mPicture->y());
    m_pressPictureSize = shownSize();
    m_pinchedSincePress = m_pinch->isPinching();
    const QRectF bounds(m_pressPicturePos - QPointF(m_pressPictureSize.width(), m_pressPictureSize.height()) / 2,
                        m_pressPictureSize);
    // Only a press on the picture drags it. With no picture shown the size is empty, the bounds
    // contain no point and nothing moves.
    m_dragging = !m_pinchedSincePress && bounds.contains(local);
    m_finger->start();
}

void PictureShowWin::dragged()
{
    if (m_pinch->isPinching()) {
        // A factor of 1 keeps the zoom but ends the drag and marks this press as no tap.
        pinched(1);
        return;
    }
    if (!m_dragging || !Stage::instance())
        return;
    const QPointF pointer = mControl->mapFromScreen(Stage::instance()->pointer());
    // Measured from the press, not from the last frame, so rounding errors do not add up.
    const QPointF moved = pointer - m_pressPointer;
    mPicture->setPos(m_pressPicturePos.x() + moved.x(), m_pressPicturePos.y() + moved.y());
}

void PictureShowWin::released()
{
    m_dragging = false;
    // Two fingers that pinched are no tap, however quick.
    if (m_pinchedSincePress || m_pinch->isPinching())
        return;
    // Time alone tells a tap from a hold; the distance moved is not looked at.
    if (Scheduler::instance()->now() - m_pressTime >= GlobalConstant::myClickTimer)
        return;
    if (onFailureText(m_pressPointer))
        show(m_index);
    else
        Dispose();
}

void PictureShowWin::pinched(double factor)
{
    m_dragging = false;
    m_pinchedSincePress = true;
    // The limit applies to the total zoom, not to one step: 4 times a factor of 2 stops at 6.
    mPicture->setScale(std::clamp(mPicture->scale() * factor, MIN_SCALE, MAX_SCALE));
}

void PictureShowWin::askDelete()
{
    if (!m_onDelete)
        return;
    ConfirmWin::askFor(this, DELETE_QUESTION, [this] { deletePicture(); });
}

void PictureShowWin::showPaging()
{
    // Paging does not wrap: a button with nothing on its side is dimmed (a tap
    // on it does nothing); a lone picture has no paging at all, and a tap
    // there closes the viewer as anywhere else on it.
    const bool lone = m_urls->size() <= 1;
    const auto set = [lone](TouchArea* button, bool hasMore) {
        button->setActive(!lone);
        button->parentNode()->setAlpha(lone ? 0 : hasMore ? 1 : DIMMED);
    };
    set(mPrevPoint, m_index > 0);
    set(mNextPoint, m_index + 1 < m_urls->size());
    mPrevPoint->parentNode()->setVisible(!lone);
    mNextPoint->parentNode()->setVisible(!lone);
    positionTxt->setText(lone ? QString() : QStringLiteral("%1/%2").arg(m_index + 1).arg(m_urls->size()));
    positionTxt->setX((GlobalConstant::MAIN_WIDTH - positionTxt->textWidth()) / 2);
    // Runs after the visibility is set, since it places only the visible buttons.
    centreButtons();
}

void PictureShowWin::centreButtons()
{
    QList<Node*> shown;
    for (TouchArea* button : {mPrevPoint, mNextPoint, mDelete})
        if (button->parentNode()->isVisible())
            shown.append(button->parentNode());
    const double gap = Theme::Margin * 2;
    // The row is as wide as its buttons plus the gaps between them; half of what is left goes
    // before the first. Two buttons take 400 and one gap.
    double x = (GlobalConstant::MAIN_WIDTH - shown.size() * BUTTON_W - (shown.size() - 1) * gap) / 2;
    for (Node* face : shown) {
        face->setX(x);
        x += BUTTON_W + gap;
    }
}

void PictureShowWin::showLoading(bool loading)
{
    loadingTxt->setVisible(loading);
}

void PictureShowWin::deletePicture()
{
    if (!m_onDelete || isReleased())
        return;
    // Dispose() may end this object's life, so the callback and the index are copied first and
    // only the copies are used after it.
    const DeleteCallback onDelete = m_onDelete;
    const int index = m_index;
    Dispose();
    onDelete(index);
}

void PictureShowWin::Dispose()
{
    removeFromParent();
}

void PictureShowWin::onRemoved()
{
    setAlpha(0);
    // Ends a press still being followed, so the removed viewer gets no further drag or release.
    m_finger->stop();
    mControl->setActive(false);
}
