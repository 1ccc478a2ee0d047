/*
 * Shows one booking and leads on to what belongs to it. The constructor lays out the page with
 * empty fields and then asks the server; show() fills the labels and keeps the patient's id. That
 * id decides whether the chat and history buttons work, so both start out dimmed. Sub-screens and
 * the chat are held in guarded pointers, which lets the open methods ignore a tap while one is
 * still up.
 */
#include "EditBookingWin.h"

#include "SecondLayerWin.h"
#include "display/Label.h"
#include "display/Rect.h"
#include "display/ServerText.h"
#include "display/TouchArea.h"
#include "static/EasingAction.h"
#include "static/GlobalConstant.h"
#include "static/input/TapTest.h"
#include "static/net/BookingEndpoints.h"
#include "static/theme/Theme.h"
#include "win/BrowserWin.h"
#include "win/thirdWin/PreDiagnosisMemo.h"
#include "win/thirdWin/SymptomDescWin.h"
#include "win/topmostWin/TopmostMc.h"

#include <QUrl>

namespace {

constexpr double CARD_X = Theme::Margin;
constexpr double CARD_WIDTH = GlobalConstant::MAIN_WIDTH - 2 * Theme::Margin;
constexpr double ROW_HEIGHT = 76;
constexpr double CARD_TOP = 30;
constexpr double TITLE_HEIGHT = 84;
// buildPage() uses rows 0 to 5. A further field needs this count raised, or it runs over the
// card's lower edge towards the buttons.
constexpr int FIELD_ROWS = 6;
constexpr double VALUE_X = 150;
// Two columns share the card's width with a gap of 20 between them; addButton() uses the same 20.
constexpr double BUTTON_WIDTH = (CARD_WIDTH - 20) / 2;
constexpr double BUTTON_HEIGHT = 120;
constexpr double INERT_ALPHA = 0.4;

double cardHeight()
{
    // With the values above: 84 + 6 * 76 + 20 = 560.
    return TITLE_HEIGHT + FIELD_ROWS * ROW_HEIGHT + 20;
}

} // namespace

EditBookingWin::EditBookingWin(qint64 oid, Node* parent) : Node(parent), m_oid(oid)
{
    GlobalConstant::myEditBookingWin = this;
    // Dividing the stage height by the scale gives layout units, the same as MAIN_WIDTH and
    // HeaderHeight.
    const double maskHeight = GlobalConstant::myStageHeight / GlobalConstant::myScale - Theme::HeaderHeight;
    auto* background = new Rect(GlobalConstant::MAIN_WIDTH, maskHeight, Theme::Page, this);
    background->swallowTouches();
    mContent = new Node(this);
    buildPage();
    mMask = new Rect(GlobalConstant::MAIN_WIDTH, maskHeight, Qt::transparent, this);
    m_easing = new EasingAction(mContent, mMask, {.dragPastEnds = false});

    // Asked for last, because show() writes to the labels and stamps without checking that they
    // exist. The handler holds a bare this, so the request is given the window's lifetime().
    BookingEndpoints::bookingDetail(m_oid, lifetime(), [this](const BookingDetailReply& reply) { show(reply); });
}

void EditBookingWin::buildPage()
{
    // The page is at least as high as the mask, so all of it takes touches.
    new Rect(GlobalConstant::MAIN_WIDTH, GlobalConstant::myStageHeight / GlobalConstant::myScale - Theme::HeaderHeight,
             Qt::transparent, mContent);
    auto* card = new Rect(CARD_WIDTH, cardHeight(), Theme::Card, mContent);
    card->setRadius(Theme::Radius);
    card->setBorder(1, Theme::Line);
    card->setPos(CARD_X, CARD_TOP);
    auto* title = new Label(QStringLiteral("预约详情"), Theme::FontTitle, Theme::Text, card);
    title->setBold(true);
    title->setPos(Theme::Margin, 22);

    // The fields start empty: nothing shows before the booking has come.
    dayTxt = addField(card, QStringLiteral("日期"), 0);
    timeTxt = addField(card, QStringLiteral("时间"), 1);
    durationTxt = addField(card, QStringLiteral("时长"), 2);
    priceTxt = addField(card, QStringLiteral("费用"), 3);
    userNameTxt = addField(card, QStringLiteral("患者"), 4);
    remarkTxt = addField(card, QStringLiteral("备注"), 5);
    pending = addStamp(card, QStringLiteral("待执行"), Theme::Accent);
    executed = addStamp(card, QStringLiteral("已执行"), Theme::Brand);

    diseaseBn = addButton(QStringLiteral("症状描述"), 0,
                          [this] { openSubWindow([this] { return new SymptomDescWin(m_oid); }); });
    notesBn = addButton(QStringLiteral("病历记录"), 1, [this] { openHistory(); });
    sendInfoBn = addButton(QStringLiteral("发送消息"), 2, [this] { openDialog(); });
    memoBn = addButton(QStringLiteral("预诊备忘"), 3,
                       [this] { openSubWindow([this] { return new PreDiagnosisMemo(m_oid); }); });
    // m_uid is still empty here, so this first call dims the chat and history buttons until the
    // reply comes.
    updatePatientButtons();
}

// Draws a divider, the caption and an empty value label, and returns the value for show() to fill.
// Row 2 has its divider at 84 + 2 * 76 = 236 and its texts at 254.
Label* EditBookingWin::addField(Node* card, const QString& caption, int row)
{
    const double y = TITLE_HEIGHT + row * ROW_HEIGHT;
    auto* line = new Rect(CARD_WIDTH - 2 * Theme::Margin, 1, Theme::Line, card);
    line->setPos(Theme::Margin, y);
    auto* name = new Label(caption, Theme::FontBody, Theme::TextMuted, card);
    name->setPos(Theme::Margin, y + 18);
    auto* value = new Label(QString(), Theme::FontBody, Theme::Text, card);
    // A server text of one line: bounded before it is laid out.
    value->setServerKind(ServerText::Kind::Field);
    // The value may run from VALUE_X to the card's right margin; a longer text is cut there
    // instead of leaving the card.
    value->setElideWidth(CARD_WIDTH - VALUE_X - Theme::Margin);
    value->setPos(VALUE_X, y + 18);
    return value;
}

// Both stamps lie on the same spot with alpha 0, so the page claims no state before the reply;
// show() reveals at most one of them.
Node* EditBookingWin::addStamp(Node* card, const QString& caption, const QColor& color)
{
    constexpr double width = 128, height = 52;
    auto* stamp = new Node(card);
    stamp->setPos(CARD_WIDTH - Theme::Margin - width, 20);
    stamp->setAlpha(0);
    auto* frame = new Rect(width, height, Qt::transparent, stamp);
    frame->setRadius(8);
    frame->setBorder(3, color);
    auto* text = new Label(caption, Theme::FontSmall, color, stamp);
    text->setBold(true);
    text->setAlign(Label::Align::Center);
    text->setWrapWidth(width);
    text->setPos(0, (height - Theme::FontSmall * 1.4) / 2);
    stamp->setRotation(-8);
    return stamp;
}

// Places the button in a grid of two columns below the card. Index 3 gives column 1 and row 1, so
// y is 30 + 560 + 30 + 140 = 760. The touch area is made a child of the face because setUsable()
// dims the face through parentNode().
TouchArea* EditBookingWin::addButton(const QString& caption, int index, std::function<void()> action)
{
    auto* face = new Rect(BUTTON_WIDTH, BUTTON_HEIGHT, Theme::Card, mContent);
    face->setRadius(Theme::Radius);
    face->setBorder(1, Theme::Line);
    face->setPos(CARD_X + (index % 2) * (BUTTON_WIDTH + 20),
                 CARD_TOP + cardHeight() + 30 + (index / 2) * (BUTTON_HEIGHT + 20));
    auto* accent = new Rect(8, 44, Theme::Brand, face);
    accent->setRadius(4);
    accent->setPos(28, (BUTTON_HEIGHT - 44) / 2);
    auto* text = new Label(caption, Theme::FontBody, Theme::Text, face);
    text->setPos(56, (BUTTON_HEIGHT - Theme::FontBody * 1.4) / 2);
    auto* button = new TouchArea(BUTTON_WIDTH, BUTTON_HEIGHT, face);
    new TapTest(button, std::move(action), TapTest::Rule::Button);
    return button;
}

// Takes over the reply. A state other than PENDING or EXECUTED leaves both stamps hidden, and an
// absent duration or fee leaves its label empty rather than showing a unit alone.
void EditBookingWin::show(const BookingDetailReply& reply)
{
    m_uid = reply.patientId;
    m_did = reply.doctorId;
    if (reply.state == PENDING)
        pending->setAlpha(1);
    else if (reply.state == EXECUTED)
        executed->setAlpha(1);

    // Splits at spaces and skips empty pieces, so a double space does no harm: "a  b" gives day
    // "a" and time "b". An empty text gives no pieces, and a text without a space fills the day
    // only.
    const QStringList pieces = reply.dateTime.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (pieces.size() > 0)
        dayTxt->setText(pieces.at(0));
    if (pieces.size() > 1)
        timeTxt->setText(pieces.at(1));
    if (reply.duration)
        durationTxt->setText(*reply.duration + QStringLiteral("分钟"));
    // The fee as it came, no number conversion.
    if (reply.price)
        priceTxt->setText(*reply.price + QStringLiteral("元"));
    remarkTxt->setText(reply.remark);
    userNameTxt->setText(reply.patientName);
    updatePatientButtons();
}

// Runs while the page is built and again when the reply comes. makePatientDialog is read at those
// moments, so it has to be installed by then for the chat button to wake.
void EditBookingWin::updatePatientButtons()
{
    // A chat and a history need a patient: with nobody known the buttons are dimmed and inert.
    setUsable(sendInfoBn, !m_uid.isEmpty() && bool(makePatientDialog));
    setUsable(notesBn, !m_uid.isEmpty());
}

void EditBookingWin::setUsable(TouchArea* button, bool usable)
{
    button->setActive(usable);
    // The parent is the button's face from addButton(), so accent and caption fade along with it.
    button->parentNode()->setAlpha(usable ? 1 : INERT_ALPHA);
}

void EditBookingWin::openSubWindow(const std::function<Node*()>& make)
{
    // The pointer turns null once the window is deleted, and a released window no longer blocks.
    // make runs only after this check, so a second tap builds nothing.
    if (m_subWindow && !m_subWindow->isReleased())
        return;
    m_subWindow = make();
}

QString EditBookingWin::historyAddress() const
{
    // Percent-encoding yields plain ASCII, so fromLatin1 loses nothing. A uid "a&b" becomes
    // "a%26b" and stays one parameter.
    return GlobalConstant::nUserHistory + QStringLiteral("?uid=") + QString::fromLatin1(QUrl::toPercentEncoding(m_uid));
}

void EditBookingWin::openHistory()
{
    if (m_uid.isEmpty())
        return;
    BrowserWin::open(GlobalConstant::myTopmostMc, historyAddress(), BrowserWin::Navigation::Shown);
}

void EditBookingWin::openDialog()
{
    SecondLayerWin* layer = GlobalConstant::mySecondWin;
    // Repeats the conditions of the button and adds two: the second layer must exist, and no
    // earlier chat may still be up.
    if (m_uid.isEmpty() || !makePatientDialog || !layer || (m_dialog && !m_dialog->isReleased()))
        return;
    m_dialog = makePatientDialog(m_uid);
    layer->openWin(m_dialog, userNameTxt ? userNameTxt->text() : QString());
}

// Stops the scrolling, then takes the handlers off the buttons and hides the page. The four
// buttons need no null check because buildPage() makes them all in the constructor.
void EditBookingWin::onRemoved()
{
    if (m_easing)
        m_easing->Dispose();
    for (TouchArea* button : {diseaseBn, notesBn, sendInfoBn, memoBn}) {
        button->onPress = {};
        button->setActive(false);
    }
    setAlpha(0);
}
