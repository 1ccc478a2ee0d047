#include "PreDiagnosisMemo.h"

#include "display/Label.h"
#include "display/Rect.h"
#include "display/Stage.h"
#include "display/TextEntry.h"
#include "display/TouchArea.h"
#include "static/GlobalConstant.h"
#include "static/input/Draft.h"
#include "static/input/EntryLimit.h"
#include "static/input/FingerFollower.h"
#include "static/input/TapTest.h"
#include "static/input/WheelScroll.h"
#include "static/net/BookingEndpoints.h"
#include "static/net/WriteRequest.h"
#include "static/theme/Theme.h"
#include "text/SoftKeyboard.h"

#include <QQuickItem>

namespace {

constexpr double CARD_X = Theme::Margin;
constexpr double CARD_Y = SubScreenWin::BAR_HEIGHT + 30;
constexpr double CARD_WIDTH = GlobalConstant::MAIN_WIDTH - 2 * Theme::Margin;
constexpr double CARD_HEIGHT = 520;
// With the keyboard open the card keeps at least a few lines.
constexpr double MIN_CARD_HEIGHT = 160;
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
        cancelBn, [this] { leave(); }, TapTest::Rule::Button);
    hideBackButton();
    setSaveUsable(false);

    buildCard();
    m_draft = new Draft(this, QStringLiteral("memo/%1").arg(m_oid));
    m_draft->bind(QStringLiteral("content"), contentTxt);
    SoftKeyboard* keyboard = SoftKeyboard::instance();
    connect(keyboard, &SoftKeyboard::heightChanged, lifetime().object(), [this] { layOutCard(); });
    layOutCard();

    BookingEndpoints::bookingBackup(m_oid, lifetime(), [this](const BookingBackupReply& reply) { show(reply); });
}

void PreDiagnosisMemo::buildCard()
{
    m_card = new Rect(CARD_WIDTH, CARD_HEIGHT, Theme::Card, this);
    m_card->setRadius(Theme::Radius);
    m_card->setBorder(1, Theme::Line);
    m_card->setPos(CARD_X, CARD_Y);
    // What the card holds, to which a finger's press comes first wherever it lands (the text too).
    auto* body = new Node(m_card);
    // The whole card gives the keys to the text, however short it is.
    m_cardArea = new TouchArea(CARD_WIDTH, CARD_HEIGHT, body);
    // Empty until the saved memo has come: no placeholder text can be saved as the memo.
    contentTxt = new TextEntry(TextEntry::Lines::Multi, CARD_WIDTH - 2 * PADDING, Theme::FontBody, body);
    contentTxt->focusOnPressOf(m_cardArea);
    contentTxt->setPlaceholder(QStringLiteral("在此记录预诊备忘"));
    EntryLimit::cap(contentTxt, MAX_CHARS);
    contentTxt->setPos(PADDING, PADDING);
    m_textMask = new Rect(CARD_WIDTH - 2 * PADDING, CARD_HEIGHT - 2 * PADDING, Qt::transparent, body);
    m_textMask->setPos(PADDING, PADDING);
    contentTxt->setMask(m_textMask);
    contentTxt->setWheelHandler([this](const WheelInput& step) { return wheeled(step); });
    // A finger moves the text wherever it lands on the card.
    m_finger = new FingerFollower(lifetime(), this);
    m_finger->onFrame = [this] { followFinger(); };
    body->setPressHandler([this](QPointF stagePos) { pressed(stagePos); });
    // A long memo makes the card grow with it, up to the screen's or the keyboard's edge.
    connect(contentTxt, &TextEntry::heightChanged, this, [this] { layOutCard(); });
    connect(contentTxt, &TextEntry::cursorMoved, this, [this] { layOutCard(); });
}

double PreDiagnosisMemo::keyboardHeight()
{
    const double scale = GlobalConstant::myScale > 0 ? GlobalConstant::myScale : 1;
    return SoftKeyboard::instance()->heightPx() / scale;
}

void PreDiagnosisMemo::layOutCard()
{
    const double textHeight = contentTxt->height();
    // The card grows with its text up to the screen's edge, or the keyboard's while it is open.
    const double room = screenHeight() - keyboardHeight() - CARD_Y - Theme::Margin;
    const double cardHeight = qMin(qMax(CARD_HEIGHT, textHeight + 2 * PADDING), qMax(MIN_CARD_HEIGHT, room));
    m_card->setSize(CARD_WIDTH, cardHeight);
    m_cardArea->setSize(CARD_WIDTH, cardHeight);
    const double visible = cardHeight - 2 * PADDING;
    m_textMask->setSize(CARD_WIDTH - 2 * PADDING, visible);

    // A text taller than the card scrolls to keep the cursor in view, unless a finger holds it.
    double scroll = m_scroll;
    if (!m_finger->isFollowing()) {
        const QRectF cursor = contentTxt->cursorRect();
        if (cursor.bottom() - scroll > visible)
            scroll = cursor.bottom() - visible;
        if (cursor.top() < scroll)
            scroll = cursor.top();
    }
    scrollTextTo(scroll);
}

void PreDiagnosisMemo::scrollTextTo(double scroll)
{
    const double range = qMax(0.0, contentTxt->height() - m_textMask->height());
    m_scroll = qBound(0.0, scroll, range);
    contentTxt->setY(PADDING - m_scroll);
}

bool PreDiagnosisMemo::wheeled(const WheelInput& step)
{
    const double dy = WheelScroll::travelIn(m_card, step).y();
    const double range = qMax(0.0, contentTxt->height() - m_textMask->height());
    if (range <= 0 || dy == 0)
        return false;
    scrollTextTo(m_scroll - dy);
    return true;
}

void PreDiagnosisMemo::pressed(QPointF stagePos)
{
    m_downFinger = stagePos;
    m_downScroll = m_scroll;
    m_finger->start();
}

void PreDiagnosisMemo::followFinger()
{
    if (Stage* stage = Stage::instance())
        scrollTextTo(m_downScroll - FingerFollower::travelIn(m_card, m_downFinger, stage->pointer()).y());
}

void PreDiagnosisMemo::show(const BookingBackupReply& reply)
{
    const QString& saved = reply.content;
    m_draft->offer(QStringLiteral("content"), contentTxt, saved);
    // A memo longer than the box holds is shown cut; saving it would drop the
    // rest unseen, so it stays as the server has it.
    if (saved.size() > MAX_CHARS)
        return;
    m_loaded = true;
    setSaveUsable(true);
}

void PreDiagnosisMemo::save()
{
    if (!m_loaded || m_saving)
        return;
    m_saving = true;
    setSaveUsable(false);
    WriteRequest::send(
        [oid = m_oid, text = contentTxt->text()](Lifetime context, ReplyOk<AcceptedReply> ok, GetNetData::Fail fail) {
            BookingEndpoints::saveBookingBackup(oid, text, context, std::move(ok), std::move(fail));
        },
        {.savedToast = QStringLiteral("保存预诊备忘内容成功"), .reloadShown = Draft::sendingFrom(this)},
        {.lifetime = lifetime(),
         .saved =
             [this] {
                 m_draft->discard();
                 clearWin();
             },
         .failed =
             [this] {
                 // The text stays as typed, ready to be saved again.
                 m_saving = false;
                 setSaveUsable(true);
             }});
}

void PreDiagnosisMemo::leave()
{
    Draft::leave(this, [this] { clearWin(); });
}

void PreDiagnosisMemo::setSaveUsable(bool usable)
{
    saveBn->setActive(usable);
    saveBn->setAlpha(usable ? 1 : INERT_ALPHA);
}
