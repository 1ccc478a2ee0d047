/*
 * Builds one booking row as a card with time, patient, fee and an optional state badge, and opens
 * a detail window or slot editor when it is tapped. The constructor fills the labels first,
 * because the column widths and the row height are computed from their measured text. The badge is
 * built before the fee is placed, since its width decides where the fee ends. The tap area is made
 * last, with the final height, so the whole card responds.
 */
#include "BookingInfoCell.h"

#include "display/Label.h"
#include "display/Rect.h"
#include "display/ServerText.h"
#include "display/TextScale.h"
#include "display/TouchArea.h"
#include "static/GlobalConstant.h"
#include "static/input/TapTest.h"
#include "static/theme/Theme.h"
#include "static/widgets/RowGrowth.h"
#include "win/secondWin/EditBookingWin.h"
#include "win/secondWin/SecondLayerWin.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

constexpr double MARKER_WIDTH = 108;
constexpr double MARKER_HEIGHT = 44;
constexpr double PRICE_WIDTH = 180;
constexpr double LEFT_WIDTH = 300;

// Caption and colours of a state badge. The caption points at a string literal, so nothing has to
// own or free it.
struct StateLook {
    const char* caption;
    QColor fill;
    QColor text;
};

// A state without its own case, such as 5, gets an empty caption on muted colours, so an unknown
// server value still yields a badge.
StateLook lookOf(int state)
{
    switch (state) {
    case BookingInfoCell::STATE_FREE:
        return {"空闲", Theme::BrandLight, Theme::BrandDark};
    case 1:
        return {"已预约", QColor(0xfd, 0xed, 0xdf), Theme::Accent};
    case 2:
        return {"已完成", Theme::Page, Theme::TextMuted};
    default:
        return {"", Theme::Page, Theme::TextMuted};
    }
}

} // namespace

BookingInfoCell::BookingInfoCell(qint64 bookingId, const QString& scheduleText, const QString& price,
                                 const QString& userName, int state, const QString& slotId, bool showMarker,
                                 Node* parent)
    : Node(parent), m_bookingId(bookingId), m_slotId(slotId)
{
    auto* card = new Rect(GlobalConstant::MAIN_WIDTH, HEIGHT, Theme::Card, this);
    auto* line = new Rect(GlobalConstant::MAIN_WIDTH - Theme::Margin, 1, Theme::Line, this);

    // Server texts, each bounded to one field's length before it is laid out.
    timeTxt = new Label(QString(), Theme::FontBody, Theme::Text, this);
    timeTxt->setServerKind(ServerText::Kind::Field);
    timeTxt->setText(scheduleText);
    timeTxt->setBold(true);
    timeTxt->setPos(Theme::Margin, 18);
    userNameTxt = new Label(QString(), Theme::FontSmall, Theme::TextMuted, this);
    userNameTxt->setServerKind(ServerText::Kind::Field);
    userNameTxt->setText(state == STATE_FREE ? QString() : userName);
    userNameTxt->setPos(Theme::Margin, 64);
    priceTxt = new Label(QString(), Theme::FontBody, Theme::Accent, this);
    priceTxt->setServerKind(ServerText::Kind::Field);
    priceTxt->setText(priceText(price));
    priceTxt->setAlign(Label::Align::Right);

    selectState = new Node(this);
    selectState->setVisible(showMarker);
    const double markerWidth = showMarker ? buildMarker(state) : 0;
    // Without the state marker the fee takes its place at the right edge.
    const double priceRight = GlobalConstant::MAIN_WIDTH - Theme::Margin - (showMarker ? markerWidth + 24 : 0);
    // Larger text widens the columns as far as the row allows: the fee (aligned
    // right) takes no more than it shows, the left column what it leaves.
    const double scale = TextScale::factor();
    // With a scale of 1.5 the cap is 270: a fee 130.2 wide gets 131, one 300 wide gets 270 and is
    // elided. At the minimum scale the column keeps its fixed 180.
    const double priceWidth =
        scale == TextScale::Min ? PRICE_WIDTH : std::min(PRICE_WIDTH * scale, std::ceil(priceTxt->textWidth()));
    const double priceLeft = priceRight - priceWidth;
    // Whichever limit applies, at least 16 units stay free between the left column and the fee.
    const double leftWidth = std::min(LEFT_WIDTH * scale, priceLeft - Theme::Margin - 16);
    priceTxt->setElideWidth(priceWidth);
    timeTxt->setElideWidth(leftWidth);
    userNameTxt->setElideWidth(leftWidth);

    // The columns grow independently and the larger gain sets the row: if the left labels gain 30
    // and the fee 10, the height is 112 + 30 = 142 and the fee's y becomes 36 + (142 - 112 - 10) /
    // 2 = 46.
    const double height = HEIGHT + std::max(RowGrowth::stack({timeTxt, userNameTxt}), priceTxt->scaleGrowth());
    card->setSize(GlobalConstant::MAIN_WIDTH, height);
    line->setPos(Theme::Margin, height - 1);
    priceTxt->setPos(priceLeft, 36 + (height - HEIGHT - priceTxt->scaleGrowth()) / 2);
    selectState->setPos(GlobalConstant::MAIN_WIDTH - Theme::Margin - markerWidth, (height - selectState->height()) / 2);

    editBooking = new TouchArea(GlobalConstant::MAIN_WIDTH, height, this);
    new TapTest(editBooking, [this] { open(); });
}

// A price that parses as a finite number is reprinted without trailing zeros or an exponent, so "
// 12.50 " becomes 12.5元. Qt also parses inf and nan, which the finite test sends back to the raw
// text. The unit is appended either way.
QString BookingInfoCell::priceText(const QString& price)
{
    if (price.isEmpty())
        return {};
    bool isNumber = false;
    const double value = price.trimmed().toDouble(&isNumber);
    const QString shown =
        isNumber && qIsFinite(value) ? QString::number(value, 'f', QLocale::FloatingPointShortest) : price;
    return shown + QStringLiteral("元");
}

double BookingInfoCell::buildMarker(int state)
{
    const StateLook look = lookOf(state);
    auto* caption = new Label(QString::fromUtf8(look.caption), Theme::FontTiny, look.text);
    // Larger text widens and heightens the badge around its caption.
    const double grown = caption->scaleGrowth();
    // Half of MARKER_HEIGHT is kept as side room: a caption 90 wide needs 112, while one 70 wide
    // needs only 92 and keeps the designed 108.
    const double width = std::max(MARKER_WIDTH, std::ceil(caption->textWidth()) + MARKER_HEIGHT / 2);
    const double height = MARKER_HEIGHT + grown;
    auto* badge = new Rect(width, height, look.fill, selectState);
    badge->setRadius(height / 2);
    // The caption was made without a parent because its size decides the badge's; added after the
    // badge, it lies on top of it.
    selectState->addChild(caption);
    caption->setAlign(Label::Align::Center);
    caption->setWrapWidth(width);
    caption->setPos(0, (MARKER_HEIGHT - Theme::FontTiny * 1.4) / 2);
    return width;
}

void BookingInfoCell::open()
{
    // One window at a time: a row stays inert while a detail screen is open or sliding.
    SecondLayerWin::openAlone([this]() -> Node* {
        // A booking id wins over a slot id. With no booking, and no slot id or no installed
        // editor, the result is null and there is no window to show.
        if (m_bookingId > 0)
            return new EditBookingWin(m_bookingId);
        if (!m_slotId.isEmpty() && makeSlotEditor)
            return makeSlotEditor(m_slotId);
        return nullptr;
    });
}

void BookingInfoCell::onRemoved()
{
    // The handler is emptied as well as the area switched off, so a removed row starts no new tap.
    editBooking->onPress = {};
    editBooking->setActive(false);
}
