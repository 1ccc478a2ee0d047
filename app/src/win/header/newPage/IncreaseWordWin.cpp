/*
 * Lays out a form with a title and a content text and publishes both as a word library entry. The
 * constructor builds card, fields and buttons in that order, binds the draft and then lets
 * fitToContent give the card its height. From then on a height change of the content text runs
 * fitToContent again. A tap on saveBn checks the texts and hands them to publish of the base
 * class, which holds the buttons and closes the window on success.
 */
#include "IncreaseWordWin.h"

#include "display/Label.h"
#include "display/Rect.h"
#include "display/TextEntry.h"
#include "display/TouchArea.h"
#include "static/CommonInfoBall.h"
#include "static/input/Draft.h"
#include "static/input/EntryLimit.h"
#include "static/input/TapTest.h"
#include "static/net/ConsultEndpoints.h"
#include "static/net/TextFieldLimits.h"
#include "static/theme/Theme.h"
#include "static/widgets/TextButton.h"

#include <QQuickItem>

#include <algorithm>

namespace {
constexpr double PADDING = Theme::Margin;
constexpr double FIELD_WIDTH = IncreaseWordWin::WIDTH - 2 * PADDING;
constexpr double CAPTION_HEIGHT = 46;
constexpr double TITLE_BOX_HEIGHT = 76;
constexpr double CONTENT_BOX_HEIGHT = 320;
constexpr double BOX_PADDING = 18;
constexpr double BUTTON_HEIGHT = 96;

// A rounded box that gives the keys to `entry` wherever it is touched; the entry lies inside it.
Rect* entryBox(Node* parent, double y, double height)
{
    auto* box = new Rect(FIELD_WIDTH, height, Theme::Page, parent);
    box->setRadius(Theme::Radius / 2);
    box->setBorder(1, Theme::Line);
    box->setPos(PADDING, y);
    return box;
}

// Lies under the entry, so a touch on the entry itself still places the cursor.
TouchArea* focusOnTouch(Rect* box, TextEntry* entry)
{
    auto* area = new TouchArea(box->rectWidth(), box->rectHeight());
    box->addChildAt(area, 0);
    entry->focusOnPressOf(area);
    return area;
}

Label* caption(Node* parent, const QString& text, double y)
{
    auto* label = new Label(text, Theme::FontSmall, Theme::TextMuted, parent);
    label->setPos(PADDING, y + (CAPTION_HEIGHT - label->textHeight()) / 2);
    return label;
}
} // namespace

IncreaseWordWin::IncreaseWordWin()
{
    addCaption(QStringLiteral("添加词库"), WIDTH, CARD_Y);
    // The card comes first so that the fields and buttons lie above it; its height stays 0 until
    // fitToContent has placed the buttons.
    m_card = new Rect(WIDTH, 0, Theme::Card, this);
    m_card->setRadius(Theme::Radius);
    m_card->swallowTouches();
    m_card->setY(CARD_Y);
    buildFields(CARD_Y + PADDING);
    buildButtons();
    auto* draft = new Draft(this, QStringLiteral("word/new"));
    // Bound only after buildButtons: if the content text changes its height here, fitToContent
    // runs and needs both buttons.
    draft->bind(QStringLiteral("title"), titleTxt);
    draft->bind(QStringLiteral("content"), contentTxt);
    fitToContent(contentTxt->height());
    // The window is centred by its width, so this follows the layout.
    addToTopmost();
    setY(TOP);
}

void IncreaseWordWin::buildFields(double y)
{
    caption(this, QStringLiteral("标题"), y);
    Rect* titleBox = entryBox(this, y + CAPTION_HEIGHT, TITLE_BOX_HEIGHT);
    titleTxt = new TextEntry(TextEntry::Lines::Single, FIELD_WIDTH - 2 * BOX_PADDING, Theme::FontBody, titleBox);
    titleTxt->setPlaceholder(QStringLiteral("例如：复诊提醒"));
    EntryLimit::cap(titleTxt, TextFieldLimits::WORD_TITLE);
    titleTxt->setPos(BOX_PADDING, (TITLE_BOX_HEIGHT - titleTxt->height()) / 2);
    focusOnTouch(titleBox, titleTxt);

    const double contentY = y + CAPTION_HEIGHT + TITLE_BOX_HEIGHT + PADDING;
    caption(this, QStringLiteral("内容"), contentY);
    m_contentBox = entryBox(this, contentY + CAPTION_HEIGHT, CONTENT_BOX_HEIGHT);
    contentTxt = new TextEntry(TextEntry::Lines::Multi, FIELD_WIDTH - 2 * BOX_PADDING, Theme::FontBody, m_contentBox);
    contentTxt->setPlaceholder(QStringLiteral("常用的回复内容"));
    EntryLimit::cap(contentTxt, TextFieldLimits::WORD_CONTENT);
    contentTxt->setPos(BOX_PADDING, BOX_PADDING);
    m_contentArea = focusOnTouch(m_contentBox, contentTxt);
    // A long text makes its box grow with it, and the form too; it can then be dragged.
    connect(contentTxt, &TextEntry::heightChanged, this, [this](double height) { fitToContent(height); });
}

void IncreaseWordWin::fitToContent(double contentHeight)
{
    // With 18 units of padding at each end, a text up to 284 high keeps the box at 320; one 300
    // high makes it 336.
    const double boxHeight = std::max(CONTENT_BOX_HEIGHT, contentHeight + 2 * BOX_PADDING);
    m_contentBox->setSize(FIELD_WIDTH, boxHeight);
    // The touch area grows with the box, or touches on the added lower part would not give the
    // entry the keys.
    m_contentArea->setSize(FIELD_WIDTH, boxHeight);
    const double buttonsY = m_contentBox->y() + boxHeight + PADDING;
    cancellBn->setY(buttonsY);
    saveBn->setY(buttonsY);
    // The buttons' y is measured from the window's top but the card starts at CARD_Y, hence the
    // subtraction.
    m_card->setSize(WIDTH, buttonsY + BUTTON_HEIGHT + PADDING - CARD_Y);
}

void IncreaseWordWin::buildButtons()
{
    // Two buttons and one gap of PADDING fill FIELD_WIDTH, so saveBn starts after the left
    // padding, the first button and the gap.
    const double w = (FIELD_WIDTH - PADDING) / 2;
    cancellBn = TextButton::make(this, QStringLiteral("取消"),
                                 {w, BUTTON_HEIGHT, Theme::Line, Theme::Text, Theme::FontBody, BUTTON_HEIGHT / 2},
                                 [this] { leave(); });
    cancellBn->setX(PADDING);
    saveBn = TextButton::make(this, QStringLiteral("保存"),
                              {w, BUTTON_HEIGHT, Theme::Brand, Theme::TextOnBrand, Theme::FontBody, BUTTON_HEIGHT / 2},
                              [this] { save(); });
    saveBn->setX(2 * PADDING + w);
}

void IncreaseWordWin::save()
{
    if (isPublishing())
        return;
    // Only an empty text is refused; one made of spaces passes, as nothing is trimmed.
    if (titleTxt->text().isEmpty()) {
        CommonInfoBall::show(NO_TITLE);
        return;
    }
    if (contentTxt->text().isEmpty()) {
        CommonInfoBall::show(NO_CONTENT);
        return;
    }
    // The texts are copied at the tap, so the call needs neither the window nor its entries. No
    // list reload is passed.
    publish(
        [title = titleTxt->text(), content = contentTxt->text()](Lifetime context, ReplyOk<AcceptedReply> ok,
                                                                 GetNetData::Fail fail) {
            ConsultEndpoints::addDatabase(title, content, context, std::move(ok), std::move(fail));
        },
        ADDED);
}

void IncreaseWordWin::setButtonsActive(bool active)
{
    saveBn->setActive(active);
    cancellBn->setActive(active);
}
