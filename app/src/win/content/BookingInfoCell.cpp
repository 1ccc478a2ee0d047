#include "BookingInfoCell.h"

#include "display/Label.h"
#include "display/Rect.h"
#include "display/ServerText.h"
#include "display/TouchArea.h"
#include "static/GlobalConstant.h"
#include "static/input/TapTest.h"
#include "static/theme/Theme.h"
#include "win/secondWin/EditBookingWin.h"
#include "win/secondWin/SecondLayerWin.h"

#include <QLocale>

namespace {

constexpr double MARKER_WIDTH = 108;
constexpr double MARKER_HEIGHT = 44;

struct StateLook {
    const char* caption;
    QColor fill;
    QColor text;
};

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
    new Rect(GlobalConstant::MAIN_WIDTH, HEIGHT, Theme::Card, this);
    auto* line = new Rect(GlobalConstant::MAIN_WIDTH - Theme::Margin, 1, Theme::Line, this);
    line->setPos(Theme::Margin, HEIGHT - 1);

    // Server texts, each bounded to one field's length before it is laid out.
    timeTxt = new Label(QString(), Theme::FontBody, Theme::Text, this);
    timeTxt->setServerKind(ServerText::Kind::Field);
    timeTxt->setText(scheduleText);
    timeTxt->setBold(true);
    timeTxt->setElideWidth(300);
    timeTxt->setPos(Theme::Margin, 18);
    userNameTxt = new Label(QString(), Theme::FontSmall, Theme::TextMuted, this);
    userNameTxt->setServerKind(ServerText::Kind::Field);
    userNameTxt->setText(state == STATE_FREE ? QString() : userName);
    userNameTxt->setElideWidth(300);
    userNameTxt->setPos(Theme::Margin, 64);
    priceTxt = new Label(QString(), Theme::FontBody, Theme::Accent, this);
    priceTxt->setServerKind(ServerText::Kind::Field);
    priceTxt->setText(priceText(price));
    priceTxt->setAlign(Label::Align::Right);
    priceTxt->setElideWidth(180);
    // Without the state marker the fee takes its place at the right edge.
    const double priceRight = GlobalConstant::MAIN_WIDTH - Theme::Margin - (showMarker ? MARKER_WIDTH + 24 : 0);
    priceTxt->setPos(priceRight - 180, 36);

    selectState = new Node(this);
    selectState->setPos(GlobalConstant::MAIN_WIDTH - Theme::Margin - MARKER_WIDTH, (HEIGHT - MARKER_HEIGHT) / 2);
    selectState->setVisible(showMarker);
    if (showMarker)
        buildMarker(state);

    editBooking = new TouchArea(GlobalConstant::MAIN_WIDTH, HEIGHT, this);
    new TapTest(editBooking, [this] { open(); });
}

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

void BookingInfoCell::buildMarker(int state)
{
    const StateLook look = lookOf(state);
    auto* badge = new Rect(MARKER_WIDTH, MARKER_HEIGHT, look.fill, selectState);
    badge->setRadius(MARKER_HEIGHT / 2);
    auto* caption = new Label(QString::fromUtf8(look.caption), Theme::FontTiny, look.text, selectState);
    caption->setAlign(Label::Align::Center);
    caption->setWrapWidth(MARKER_WIDTH);
    caption->setPos(0, (MARKER_HEIGHT - Theme::FontTiny * 1.4) / 2);
}

void BookingInfoCell::open()
{
    // One window at a time: a row stays inert while a detail screen is open or sliding.
    SecondLayerWin::openAlone([this]() -> Node* {
        if (m_bookingId > 0)
            return new EditBookingWin(m_bookingId);
        if (!m_slotId.isEmpty() && makeSlotEditor)
            return makeSlotEditor(m_slotId);
        return nullptr;
    });
}

void BookingInfoCell::onRemoved()
{
    editBooking->onPress = {};
    editBooking->setActive(false);
}
