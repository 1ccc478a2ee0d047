/*
 * Draws one message row and runs its taps: a picture opens, a recording plays or stops, an unsent
 * message runs its handler. The constructor and wake() both go through build(), which makes the
 * common parts, calls the layout method for the type and ends in finishRow(). The caption's y
 * drives the sizes: a layout places the caption first, then the bubble, touch area and row height
 * are measured from captionBottom(). sleep() drops the drawn children but keeps the strings, the
 * height and the voice player, from which build() can start again.
 */
#include "DialogItem.h"

#include "display/Frames.h"
#include "display/Label.h"
#include "display/Picture.h"
#include "display/Rect.h"
#include "display/ServerText.h"
#include "display/TouchArea.h"
#include "main/item/PictureShowWin.h"
#include "main/item/PictureUrls.h"
#include "media/StreamPlayer.h"
#include "media/VoiceDevices.h"
#include "static/CommonInfoBall.h"
#include "static/GlobalConstant.h"
#include "static/input/TapTest.h"
#include "static/media/OnePlayback.h"
#include "static/media/PlaybackTexts.h"
#include "static/theme/Theme.h"
#include "win/thirdWin/ThirdLayerWin.h"

#include <memory>

namespace {

constexpr double PADDING = 20;
// 550 - 2 * (20 - 10) = 530, so a full line ends 20 before the right end of the 550 box.
constexpr double TEXT_WIDTH = DialogItem::BOX_WIDTH - 2 * (PADDING - 10);
constexpr double TEXT_Y = DialogItem::TOP + 14;
constexpr double WAVE_SIZE = 52;
constexpr double WAVE_Y = DialogItem::TOP + 14;
constexpr double CAPTION_FONT = Theme::FontTiny;
constexpr double POINTER_SIZE = 18;
// Picture bubbles show their picture at most this wide when wider than tall.
constexpr double WIDE_PICTURE_WIDTH = 160;
const QColor CaptionColor(0x7a, 0x84, 0x8c);

QUrl waveIcon(int frame)
{
    return QUrl(QStringLiteral("qrc:/icons/dialog-wave-%1.svg").arg(frame));
}

} // namespace

DialogItem::DialogItem(const Side& side, const QString& itemid, const QString& name, const QString& photo,
                       const QString& content, const QString& datetime, int type, Node* parent)
    : Node(parent), m_side(side), m_itemId(itemid), m_name(name), m_photo(photo), m_content(content),
      m_dateTime(datetime), m_type(type)
{
    build();
}

void DialogItem::build()
{
    // The height is 0 until finishRow() knows how far down the content reaches.
    mDialogBackground = new Rect(GlobalConstant::MAIN_WIDTH, 0, Qt::transparent, this);
    mContentBg = new Node(this);
    mDialogPoint = new Rect(POINTER_SIZE, POINTER_SIZE, m_side.fill, this);
    mDialogPoint->setRotation(45);
    // Hidden until drawBubble() places it, so a row without a bubble shows no stray square.
    mDialogPoint->setVisible(false);

    mPhoto = new Picture(this);
    mPhoto->setFill(Picture::Fill::Crop);
    mPhoto->setPos(m_side.photoX, TOP);
    // A photo that fails to load leaves its place empty.
    if (!m_photo.isEmpty() && isWebPicture(m_photo)) {
        mPhoto->setSize(PHOTO_SIZE, PHOTO_SIZE);
        mPhoto->setSource(QUrl(m_photo));
    }

    txtDateTime = new Label(QString(), CAPTION_FONT, CaptionColor, this);
    txtDateTime->setElideWidth(TEXT_WIDTH);
    txtDateTime->setText(caption());
    txtDateTime->setPos(m_side.boxX, TEXT_Y);

    switch (m_type) {
    case TEXT:
        layoutText();
        break;
    case PICTURE:
        layoutPicture();
        break;
    case VOICE:
        layoutVoice();
        break;
    default:
        break; // an unknown kind shows its caption only
    }
    finishRow();
}

QString DialogItem::caption() const
{
    // The handler marks a row as unsent, not m_unsent, which holds Resend from the start even in
    // ordinary rows.
    if (m_unsentTap)
        return m_unsent == Unsent::Delete ? UNSENDABLE : UNSENT;
    return ServerText::shown(m_name, ServerText::Kind::Field) + REPLIED_AT +
           ServerText::shown(m_dateTime, ServerText::Kind::Field);
}

void DialogItem::layoutText()
{
    txtContent = new Label(QString(), Theme::FontBody, Theme::Text, this);
    txtContent->setServerKind(ServerText::Kind::Notice);
    txtContent->setWrapWidth(TEXT_WIDTH);
    txtContent->setText(m_content);
    txtContent->setPos(m_side.boxX, TEXT_Y);
    // An empty text still gets its bubble, one line high.
    const double textHeight = m_content.isEmpty() ? txtContent->lineHeight() : txtContent->textHeight();
    // A text 40 high puts the caption at 24 + 40 + 20 - 8 = 76. This must come before
    // drawBubble(), which measures the bubble from the caption.
    txtDateTime->setY(TEXT_Y + textHeight + PADDING - 8);
    drawBubble();
}

void DialogItem::layoutPicture()
{
    // Without an address the row gets its caption but no box, bubble or tap; showPicture() can add
    // the box and bubble later.
    if (m_content.isEmpty())
        return;
    addPictureBox();
    if (isWebPicture(m_content)) {
        // Quiet once the picture goes (the row sleeps) while it loads.
        connect(mPicture, &Picture::loaded, mPicture->lifetime().object(),
                [this] { fitPicture(mPicture->naturalSize()); });
        mPicture->setSource(QUrl(m_content));
        // A picture that is ready as soon as its source is set is fitted here, without waiting for
        // the signal. Fitting twice does no harm, as the result depends on the natural size alone.
        if (mPicture->isReady())
            fitPicture(mPicture->naturalSize());
    }
    // The bubble needn't wait for the picture to load: its height follows from the caption's fixed
    // place, not from the picture.
    drawBubble();
    bnChosen = new TouchArea(BUBBLE_WIDTH, captionBottom() - TOP, this);
    bnChosen->setPos(m_side.boxX - 10, TOP);
    new TapTest(bnChosen, [this] { openPicture(); });
}

void DialogItem::addPictureBox()
{
    // The box ends at 32 + 120 = 152, so the caption at 160 stays 8 below it whatever the
    // picture's shape.
    txtDateTime->setY(PICTURE_CAPTION_Y);
    mPicture = new Picture(this);
    mPicture->setFill(Picture::Fill::Stretch);
    mPicture->setPos(m_side.boxX, BOX_Y);
    // fitPicture() never shows more than the box a wide picture gets: the rest of its pixels
    // would be held for nothing (the viewer loads the picture whole).
    mPicture->setDecodeBound(WIDE_PICTURE_WIDTH, BOX_HEIGHT);
}

void DialogItem::showPicture(const QImage& picture)
{
    // A second call does nothing, because mPicture is set by then.
    if (m_type != PICTURE || !m_content.isEmpty() || mPicture)
        return;
    addPictureBox();
    mPicture->setImage(picture);
    fitPicture(picture.size());
    drawBubble();
    finishRow();
}

// Scales the picture, up or down, into the box with its proportions kept, and centres it. 400 ×
// 200 becomes 160 × 80, placed 195 right of boxX and 20 below BOX_Y. 200 × 180 would be 160 × 144,
// too high, so it becomes 120 high and about 133 wide.
void DialogItem::fitPicture(QSize natural)
{
    // An empty size would make the divisions below divide by zero.
    if (natural.isEmpty())
        return;
    const double w = natural.width(), h = natural.height();
    double fitW, fitH;
    if (w > h) {
        fitW = WIDE_PICTURE_WIDTH;
        fitH = h * fitW / w;
        if (fitH > BOX_HEIGHT) {
            fitH = BOX_HEIGHT;
            fitW = w * fitH / h;
        }
    } else {
        // No width check is needed here: w is at most h, so fitW is at most 120.
        fitH = BOX_HEIGHT;
        fitW = w * fitH / h;
    }
    mPicture->setSize(fitW, fitH);
    mPicture->setPos(m_side.boxX + (BOX_WIDTH - fitW) / 2, BOX_Y + (BOX_HEIGHT - fitH) / 2);
}

void DialogItem::openPicture()
{
    ThirdLayerWin* layer = GlobalConstant::myThirdWin;
    // The touch area is made for any non-empty content, so the address is tested again at the tap.
    if (!layer || !isWebPicture(m_content))
        return;
    // The viewer pages through this one picture and offers no delete.
    emit viewerOpened(new PictureShowWin(layer, std::make_shared<QStringList>(QStringList{m_content}), 0));
}

void DialogItem::layoutVoice()
{
    mVoice = new Frames(this);
    // Frame 1 is the whole icon; frames 2 and 3 show one and two waves.
    for (int waves : {3, 1, 2})
        mVoice->addFrame(new Picture(waveIcon(waves), WAVE_SIZE, WAVE_SIZE));
    mVoice->gotoFrame(1);
    mVoice->setPos(m_side.boxX, WAVE_Y);
    txtDateTime->setY(WAVE_Y + WAVE_SIZE + 10);
    // Without a recording the icon and caption stay, but there is no bubble and nothing to tap.
    if (m_content.isEmpty())
        return;
    // m_player outlasts sleep(), so waking must reuse it rather than make and connect a second
    // one. With an address that fails the test there is no player, and toggle() does nothing.
    if (isWebPicture(m_content) && !m_player) {
        m_player = VoiceDevices::instance()->createStreamPlayer(QUrl(m_content), this);
        connect(m_player, &StreamPlayer::ended, lifetime().object(), [this] { stopPlaying(); });
        connect(m_player, &StreamPlayer::failed, lifetime().object(), [this](PlaybackFailure why) {
            stopPlaying();
            CommonInfoBall::show(PlaybackTexts::of(why));
        });
    }
    drawBubble();
    bnChosen = new TouchArea(BUBBLE_WIDTH, captionBottom() - TOP, this);
    bnChosen->setPos(m_side.boxX - 10, TOP);
    new TapTest(bnChosen, [this] { toggle(); });
}

void DialogItem::markUnsent(Unsent how, std::function<void()> tap)
{
    if (!m_itemId.isEmpty() || !tap)
        return;
    // Both fields are set before caption() is called, since it chooses its text by them.
    m_unsent = how;
    m_unsentTap = std::move(tap);
    txtDateTime->setText(caption());
    txtDateTime->setColor(Theme::Danger);
    drawBubble();
    // The bubble takes the tap over all of itself, whatever it shows.
    if (!bnChosen) {
        bnChosen = new TouchArea(BUBBLE_WIDTH, captionBottom() - TOP, this);
        bnChosen->setPos(m_side.boxX - 10, TOP);
        // The handler is looked up at the tap, not captured, so a later markUnsent() changes what
        // this same area does.
        new TapTest(bnChosen, [this] {
            if (m_unsentTap)
                m_unsentTap();
        });
    }
    finishRow();
}

double DialogItem::captionBottom() const
{
    return txtDateTime->y() + txtDateTime->lineHeight() + 12;
}

// Makes the bubble on first use and afterwards only fits it again, so it can be called whenever
// the caption has moved. The caption must already be in place.
void DialogItem::drawBubble()
{
    if (!m_bubble) {
        m_bubble = new Rect(BUBBLE_WIDTH, 0, m_side.fill, mContentBg);
        m_bubble->setRadius(BUBBLE_RADIUS);
    }
    m_bubble->setPos(m_side.boxX - 10, TOP);
    m_bubble->setSize(BUBBLE_WIDTH, captionBottom() - TOP);
    // The pointer turns towards the photo, on the bubble's edge next to it.
    const bool photoLeft = m_side.photoX < m_side.boxX;
    // In DialogItemA (photo 40, box 156) the edge is 156 - 10 = 146; in DialogItemB (photo 604,
    // box 34) it is 24 + 570 = 594.
    const double edge = photoLeft ? m_side.boxX - 10 : m_side.boxX - 10 + BUBBLE_WIDTH;
    // A square turned by 45° about its centre, half of it outside the bubble.
    mDialogPoint->setPos(edge - POINTER_SIZE / 2, TOP + PHOTO_SIZE / 2 - POINTER_SIZE / 2);
    mDialogPoint->setVisible(true);
}

void DialogItem::finishRow()
{
    // The photo's place ends at 10 + 86 = 96, so a row is at least 116 high, with or without a
    // photo.
    const double content = std::max(captionBottom(), TOP + PHOTO_SIZE);
    m_rowHeight = content + 20;
    mDialogBackground->setSize(GlobalConstant::MAIN_WIDTH, m_rowHeight);
    notifyBoundsChanged();
}

QRectF DialogItem::localBounds() const
{
    // Uses the stored height, not the children, so a sleeping row keeps its place in the stack.
    return QRectF(0, 0, GlobalConstant::MAIN_WIDTH, m_rowHeight);
}

void DialogItem::sleep()
{
    // A playing row needs mVoice for its wave timer. An unsent row would come back wrong: build()
    // restores neither the danger colour nor an image given to showPicture().
    if (m_asleep || m_playing || m_unsentTap || isReleased())
        return;
    m_asleep = true;
    removeChildren();
    // The pointers must be cleared with the nodes: drawBubble() and markUnsent() test them to
    // decide whether to make a part anew.
    mPhoto = mPicture = nullptr;
    txtContent = txtDateTime = nullptr;
    mVoice = nullptr;
    bnChosen = nullptr;
    mContentBg = mDialogPoint = nullptr;
    mDialogBackground = m_bubble = nullptr;
}

void DialogItem::wake()
{
    // Building a row that is awake would add a second set of parts.
    if (!m_asleep || isReleased())
        return;
    m_asleep = false;
    build();
}

void DialogItem::toggle()
{
    if (!m_player)
        return;
    if (m_playing) {
        m_player->stop();
        stopPlaying();
        return;
    }
    // The callback takes the same two steps as a second tap: it stops the sound, then resets the
    // row.
    OnePlayback::begin(this, [this] {
        m_player->stop();
        stopPlaying();
    });
    m_playing = true;
    if (!m_wave) {
        m_wave = std::make_unique<Timer>(lifetime(), WAVE_FRAME_MS);
        m_wave->onTick = [this] { nextWaveFrame(); };
    }
    m_wave->reset();
    m_wave->start();
    m_player->play();
}

// Resets the row's playing state and icon but leaves the player alone, so a caller that interrupts
// a recording stops the player first. It also serves the player's own end and failure signals.
void DialogItem::stopPlaying()
{
    OnePlayback::end(this);
    m_playing = false;
    if (m_wave)
        m_wave->stop();
    // The player outlasts the drawn parts, so the icon may be gone here.
    if (mVoice)
        mVoice->gotoFrame(1);
}

// With three frames the order is 1, 2, 3, 1: 1 % 3 + 1 = 2 and 3 % 3 + 1 = 1. mVoice needs no
// test, since the timer runs while m_playing is set and sleep() refuses then.
void DialogItem::nextWaveFrame()
{
    // Playing runs the waves from the smallest up, then the whole icon.
    mVoice->gotoFrame(mVoice->currentFrame() % mVoice->totalFrames() + 1);
}

void DialogItem::Dispose()
{
    Hide();
    removeFromParent();
}

// Stops the timer and player itself instead of calling stopPlaying(), so no drawn part is touched
// while the row goes.
void DialogItem::onRemoved()
{
    if (m_wave)
        m_wave->stop();
    if (m_player)
        m_player->stop();
    m_playing = false;
    OnePlayback::end(this);
}
