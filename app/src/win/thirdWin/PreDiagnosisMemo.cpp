#include "PreDiagnosisMemo.h"

#include "display/Label.h"
#include "display/Rect.h"
#include "display/TextEntry.h"

#include "display/TouchArea.h"
#include "static/BookingEndpoints.h"
#include "static/CommonInfoBall.h"
#include "static/GlobalConstant.h"
#include "static/ReplyMember.h"
#include "static/TapTest.h"
#include "static/Theme.h"
#include <QQuickItem>

namespace {

constexpr double CARD_X = Theme::Margin;
constexpr double CARD_Y = SubScreenWin::BAR_HEIGHT + 30;
constexpr double CARD_WIDTH = GlobalConstant::MAIN_WIDTH - 2 * Theme::Margin;
constexpr double CARD_HEIGHT = 520;
constexpr double PADDING = 28;
constexpr double INERT_ALPHA = 0.5;

} // namespace

PreDiagnosisMemo::PreDiagnosisMemo(qint64 oid) : SubScreenWin(QStringLiteral("预诊备忘")), m_oid(oid)
{
    saveBn = addBarButton(QStringLiteral("保存"), GlobalConstant::MAIN_WIDTH - Theme::Margin);
    cancelBn = addBarButton(QStringLiteral("取消"),
                            GlobalConstant::MAIN_WIDTH - Theme::Margin - SubScreenWin::BAR_BUTTON_WIDTH);
    new TapTest(
        saveBn, [this] { save(); }, TapTest::Rule::Button);
    new TapTest(
        cancelBn, [this] { clearWin(); }, TapTest::Rule::Button);
    setSaveUsable(false);

    auto* card = new Rect(CARD_WIDTH, CARD_HEIGHT, Theme::Card, this);
    card->setRadius(Theme::Radius);
    card->setBorder(1, Theme::Line);
    card->setPos(CARD_X, CARD_Y);
    // The whole card gives the keys to the text, however short it is.
    auto* cardArea = new TouchArea(CARD_WIDTH, CARD_HEIGHT, card);
    new TapTest(
        cardArea, [this] { contentTxt->focus(); }, TapTest::Rule::Button);
    // Empty until the saved memo has come: no placeholder text can be saved as the memo.
    contentTxt = new TextEntry(TextEntry::Lines::Multi, CARD_WIDTH - 2 * PADDING, Theme::FontBody, card);
    contentTxt->setPlaceholder(QStringLiteral("在此记录预诊备忘"));
    contentTxt->setPos(PADDING, PADDING);
    // A long memo makes the card grow with it.
    connect(contentTxt, &TextEntry::heightChanged, this, [card, cardArea](double height) {
        const double cardHeight = qMax(CARD_HEIGHT, height + 2 * PADDING);
        card->setSize(CARD_WIDTH, cardHeight);
        cardArea->setSize(CARD_WIDTH, cardHeight);
    });

    BookingEndpoints::bookingBackup(m_oid, lifetime(), [this](const QJsonObject& reply) { show(reply); });
}

void PreDiagnosisMemo::show(const QJsonObject& reply)
{
    contentTxt->setText(ReplyMember::textOf(reply, QStringLiteral("content")).value_or(QString()));
    m_loaded = true;
    setSaveUsable(true);
}

void PreDiagnosisMemo::save()
{
    if (!m_loaded || m_saving)
        return;
    m_saving = true;
    setSaveUsable(false);
    BookingEndpoints::saveBookingBackup(
        m_oid, contentTxt->text(), lifetime(),
        [this](const QJsonObject&) {
            CommonInfoBall::show(QStringLiteral("保存预诊备忘内容成功"));
            clearWin();
        },
        [this] {
            // The text stays as typed, ready to be saved again.
            m_saving = false;
            setSaveUsable(true);
        });
}

void PreDiagnosisMemo::setSaveUsable(bool usable)
{
    saveBn->setActive(usable);
    saveBn->setAlpha(usable ? 1 : INERT_ALPHA);
}
