/*
 * Builds an answer row from top to bottom: photo, pointer, box, text, then caption. The author's
 * side decides the fill and the x positions, and everything in the box hangs on the x from boxX().
 * Heights are known only once the text is wrapped, so the box and the row's background start at
 * height 0 and are sized last.
 */
#include "AnswerBubble.h"

#include "display/Label.h"
#include "display/Picture.h"
#include "display/Rect.h"
#include "display/ServerText.h"
#include "main/item/PictureUrls.h"
#include "static/GlobalConstant.h"
#include "static/Theme.h"

#include <algorithm>

namespace {

constexpr double SIDE = 20;
constexpr double PHOTO_GAP = 14;
constexpr double TEXT_PADDING = 20;
constexpr double TEXT_TOP = 16;
constexpr double CAPTION_BOTTOM = 14;
constexpr double POINTER = 18;
constexpr double POINTER_Y = 34;

// Finds the box's left edge, leaving room for the photo beside it. On the left that is 20 + 86 +
// 14 = 120; a doctor's box is the mirror image and ends 120 before the right edge.
double boxX(AnswerBubble::Author author)
{
    if (author == AnswerBubble::Author::Doctor)
        return GlobalConstant::MAIN_WIDTH - SIDE - AnswerBubble::PHOTO_SIZE - PHOTO_GAP - AnswerBubble::BOX_WIDTH;
    return SIDE + AnswerBubble::PHOTO_SIZE + PHOTO_GAP;
}

double photoX(AnswerBubble::Author author)
{
    return author == AnswerBubble::Author::Doctor ? GlobalConstant::MAIN_WIDTH - SIDE - AnswerBubble::PHOTO_SIZE : SIDE;
}

} // namespace

AnswerBubble::AnswerBubble(Author author, const QString& aid, const QString& name, const QString& photoUrl,
                           const QString& answer, const QString& datetime, Node* parent)
    : Node(parent), m_author(author), m_aid(aid)
{
    const QColor fill = author == Author::Doctor ? DOCTOR_FILL : OTHER_FILL;
    const double x = boxX(author);
    mDialogBackground = new Rect(GlobalConstant::MAIN_WIDTH, 0, Qt::transparent, this);

    mPhoto = new Node(this);
    mPhoto->setX(photoX(author));
    auto* placeholder = new Rect(PHOTO_SIZE, PHOTO_SIZE, Theme::BrandLight, mPhoto);
    placeholder->setRadius(PHOTO_SIZE / 2);
    // Until a photo covers it, the placeholder carries the author's first character.
    auto* initial = new Label(name.left(name.isEmpty() || !name.at(0).isHighSurrogate() ? 1 : 2), Theme::FontTitle,
                              Theme::Brand, mPhoto);
    // Set before the label is measured, since bold text is wider and would sit off centre.
    initial->setBold(true);
    initial->setPos((PHOTO_SIZE - initial->textWidth()) / 2, (PHOTO_SIZE - initial->textHeight()) / 2);
    // Otherwise `photo` stays null and the placeholder with its initial remains, so users of
    // `photo` must check it.
    if (isWebPicture(photoUrl)) {
        photo = new Picture(QUrl(photoUrl), PHOTO_SIZE, PHOTO_SIZE, mPhoto);
        photo->setFill(Picture::Fill::Crop);
    }

    mDialogPoint = new Rect(POINTER, POINTER, fill, this);
    mDialogPoint->setRotation(45);
    // Half of the pointer's width lies past the box's edge: with the box at 120, the left pointer
    // is placed at 111. It shares the box's fill, so the two read as one shape.
    mDialogPoint->setPos(author == Author::Doctor ? x + BOX_WIDTH - POINTER / 2 : x - POINTER / 2, POINTER_Y);
    mContentBg = new Rect(BOX_WIDTH, 0, fill, this);
    mContentBg->setRadius(BOX_RADIUS);
    mContentBg->setX(x);

    txtContent = new Label(QString(), Theme::FontBody, Theme::Text, this);
    txtContent->setServerKind(ServerText::Kind::Notice);
    // Leaves 530 for the text. The width is set before the height is read below, as wrapping
    // decides the number of lines.
    txtContent->setWrapWidth(BOX_WIDTH - 2 * TEXT_PADDING);
    txtContent->setText(answer);
    txtContent->setPos(x + TEXT_PADDING, TEXT_TOP);

    // Name and time are bounded each on its own, so a long name leaves the time in view.
    txtDateTime = new Label(ServerText::shown(name, ServerText::Kind::Field) + CAPTION_JOIN +
                                ServerText::shown(datetime, ServerText::Kind::Field),
                            Theme::FontTiny, Theme::TextMuted, this);
    txtDateTime->setElideWidth(BOX_WIDTH - 2 * TEXT_PADDING);
    // The caption hangs 10 below the text: a text 100 high puts it at 16 + 100 + 10 = 126.
    txtDateTime->setPos(x + TEXT_PADDING, txtContent->y() + txtContent->textHeight() + TEXT_PADDING / 2);

    // A caption at 126 and 30 high gives a box of 126 + 30 + 14 = 170.
    const double boxHeight = txtDateTime->y() + txtDateTime->textHeight() + CAPTION_BOTTOM;
    mContentBg->setSize(BOX_WIDTH, boxHeight);
    // The photo sets the least height: a box of 170 makes a row of 190, a box of 70 makes one of
    // 86 + 20 = 106.
    mDialogBackground->setSize(GlobalConstant::MAIN_WIDTH, std::max(boxHeight, PHOTO_SIZE) + ROW_GAP);
}

void AnswerBubble::Dispose()
{
    setVisible(false);
    removeFromParent();
}
