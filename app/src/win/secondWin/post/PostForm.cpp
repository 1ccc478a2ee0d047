/*
 * Stacks captioned rows and an optional button row on a card that grows to fit them. addEntry()
 * and addRow() both end in appendRow(), which records the row and calls layoutRows(). That method
 * recomputes every position from the top, so it can be run again whenever a height changes. Rows
 * keep the order in which they were added, and the buttons come below the last one.
 */
#include "PostForm.h"

#include "display/Label.h"
#include "display/Rect.h"
#include "display/TouchArea.h"
#include "static/CommonInfoBall.h"
#include "static/input/EntryLimit.h"
#include "static/input/TapTest.h"
#include "static/net/PostFieldLimits.h"
#include "static/theme/Theme.h"
#include "static/widgets/TextButton.h"
#include "static/widgets/TitleField.h"

#include <algorithm>

namespace {
constexpr double PAD = Theme::Margin;
constexpr double ROW_PAD = 24;
constexpr double SINGLE_ROW_H = 100;
} // namespace

PostForm::PostForm(Node* parent) : Node(parent), m_face(new Rect(WIDTH, SINGLE_ROW_H, Theme::Card, this))
{
    m_face->setRadius(Theme::Radius);
    m_face->swallowTouches();
}

TextEntry* PostForm::addEntry(const QString& caption, const QString& placeholder, TextEntry::Lines lines, int maxLength,
                              double minHeight)
{
    auto* box = new Node(this);
    // A tap anywhere in the box gives the entry the keys, however short its text.
    auto* boxArea = new TouchArea(CONTENT_W, std::max(minHeight, 1.0), box);
    auto* entry = new TextEntry(lines, CONTENT_W, Theme::FontBody, box);
    entry->setPlaceholder(placeholder);
    entry->setPlaceholderColor(Theme::TextMuted);
    EntryLimit::cap(entry, maxLength);
    entry->focusOnPressOf(boxArea);
    m_entries.append(entry);
    // A single-line row gets at least 100 - 2 * 24 = 52 of content height, which with its padding
    // makes 100.
    appendRow(new Label(caption, Theme::FontBody, Theme::Text, this), box,
              std::max(minHeight, lines == TextEntry::Lines::Single ? SINGLE_ROW_H - 2 * ROW_PAD : 0.0));
    // Only multi-line entries lay the form out again by themselves as they grow.
    if (lines == TextEntry::Lines::Multi)
        connect(entry, &TextEntry::heightChanged, this, [this] { layoutRows(); });
    return entry;
}

TextEntry* PostForm::addTitle(const QString& placeholder)
{
    return addEntry(TitleField::CAPTION, placeholder, TextEntry::Lines::Single, PostFieldLimits::TITLE);
}

void PostForm::addRow(const QString& caption, Node* content)
{
    addChild(content);
    // The content's height is read during layout and not watched afterwards: if it changes later,
    // the rows below move only at the next layoutRows().
    appendRow(new Label(caption, Theme::FontBody, Theme::Text, this), content, 0);
}

void PostForm::appendRow(Label* caption, Node* content, double minHeight)
{
    auto* line = new Rect(WIDTH - 2 * PAD, 2, Theme::Line, this);
    m_rows.append({caption, content, line, minHeight});
    layoutRows();
}

QList<TouchArea*> PostForm::addButtons(std::initializer_list<Button> buttons)
{
    m_buttons = new Node(this);
    const double n = double(buttons.size());
    // There is a gap before, between and after the buttons, hence n + 1 of them. If PAD were 30,
    // two buttons would be (660 - 90) / 2 = 285 wide and stand at x 30 and 345.
    const double w = (WIDTH - (n + 1) * PAD) / n;
    QList<TouchArea*> areas;
    for (const Button& b : buttons) {
        TouchArea* area = TextButton::make(m_buttons, b.caption,
                                           {w, BUTTON_H, b.fill, b.textColor, Theme::FontBody, BUTTON_H / 2}, b.onTap);
        area->setX(PAD + areas.size() * (w + PAD));
        areas.append(area);
    }
    layoutRows();
    return areas;
}

void PostForm::layoutRows()
{
    double y = 0;
    for (const Row& row : std::as_const(m_rows)) {
        // The caption below is centred in at most 52 of this height, so beside a body 300 high it
        // stays where it would be for a single line.
        const double h = std::max(row.minHeight, row.content->height());
        row.content->setPos(PAD + CAPTION_W, y + ROW_PAD);
        // The caption stands level with the first line of text.
        row.caption->setPos(PAD,
                            y + ROW_PAD + std::min(h, SINGLE_ROW_H - 2 * ROW_PAD) / 2 - row.caption->textHeight() / 2);
        y += h + 2 * ROW_PAD;
        // The line is 2 high and lies inside the row's bottom padding, adding nothing to the row's
        // height.
        row.line->setPos(PAD, y - 2);
    }
    if (m_buttons) {
        m_buttons->setPos(0, y + PAD);
        y += PAD + BUTTON_H;
    }
    m_face->setSize(WIDTH, y + PAD);
}

bool PostForm::allFilled(std::initializer_list<std::pair<QString, QString>> textAndToast)
{
    for (const auto& [text, toast] : textAndToast) {
        if (text.trimmed().isEmpty()) {
            CommonInfoBall::show(toast);
            // Stopping here means one toast at a time, for the earliest blank field.
            return false;
        }
    }
    return true;
}
