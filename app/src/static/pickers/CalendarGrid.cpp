/*
 * Lays out one month at a time as tappable day cells in seven columns. The constructor builds the
 * fixed parts once; a change of month then goes through showMonth(), which stores year and month,
 * refreshes the title and arrows and has buildDays() replace the cells. A tap on a day goes out
 * through onDayTapped, while the selected day stays as it was given at construction.
 */
#include "CalendarGrid.h"

#include "SlotTexts.h"
#include "display/Label.h"
#include "display/Rect.h"
#include "display/TouchArea.h"
#include "static/input/TapTest.h"
#include "static/theme/Theme.h"
#include "static/widgets/TextButton.h"

#include <QStringList>

namespace {
constexpr double PAD = 12;
constexpr double TITLE_H = 110;
constexpr double HEADING_H = 70;
// (640 - 2 * 12) / 7 = 88 units, so the seven columns fill the width between the paddings exactly.
constexpr double CELL_W = (CalendarGrid::WIDTH - 2 * PAD) / 7;
// A month needs six rows at most: 31 days after 6 empty slots end in slot 36, row 5. 110 + 70 + 6
// * 80 = 660 stays within HEIGHT, 690.
constexpr double CELL_H = 80;
constexpr double ARROW_W = 110;

const QStringList MONTHS = {
    QStringLiteral("一月"), QStringLiteral("二月"), QStringLiteral("三月"),   QStringLiteral("四月"),
    QStringLiteral("五月"), QStringLiteral("六月"), QStringLiteral("七月"),   QStringLiteral("八月"),
    QStringLiteral("九月"), QStringLiteral("十月"), QStringLiteral("十一月"), QStringLiteral("十二月"),
};
const QStringList WEEKDAYS = {
    QStringLiteral("日"), QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
    QStringLiteral("四"), QStringLiteral("五"), QStringLiteral("六"),
};

// Columns from Sunday: QDate counts Monday 1 ... Sunday 7.
int sundayColumn(QDate day)
{
    // Sunday, 7 % 7 = 0, takes the first column and Saturday, 6, the last.
    return day.dayOfWeek() % 7;
}
} // namespace

CalendarGrid::CalendarGrid(QDate selected, Node* parent) : Node(parent), m_selected(selected)
{
    auto* face = new Rect(WIDTH, HEIGHT, Theme::Card, this);
    face->setRadius(Theme::Radius);
    // Taps between the cells and on a spent arrow stay on the calendar: the
    // background under it would close the picker.
    face->swallowTouches();
    buildHeading();
    // The day cells have a node of their own, so buildDays() can clear them without touching the
    // arrows and headings. It must exist before showMonth() fills it.
    m_days = new Node(this);
    m_days->setY(TITLE_H + HEADING_H);
    showMonth(selected.year(), selected.month());
}

void CalendarGrid::buildHeading()
{
    const TextButton::Look arrow{ARROW_W, TITLE_H, Qt::transparent, Theme::Brand, Theme::FontTitle, 0};
    prevBn = TextButton::make(this, QStringLiteral("‹"), arrow, [this] { showPreviousMonth(); });
    nextBn = TextButton::make(this, QStringLiteral("›"), arrow, [this] { showNextMonth(); });
    nextBn->setX(WIDTH - ARROW_W);
    titleTxt = new Label(QString(), Theme::FontTitle, Theme::Text, this);
    titleTxt->setBold(true);
    for (int i = 0; i < WEEKDAYS.size(); ++i) {
        auto* name = new Label(WEEKDAYS[i], Theme::FontSmall, Theme::TextMuted, this);
        name->setPos(PAD + i * CELL_W + (CELL_W - name->textWidth()) / 2,
                     TITLE_H + (HEADING_H - name->textHeight()) / 2);
    }
}

QString CalendarGrid::title() const
{
    // Months count from 1 and the list from 0: June, 6, reads entry 5.
    return MONTHS.value(m_month - 1) + QStringLiteral(" - ") + QString::number(m_year);
}

void CalendarGrid::showMonth(int year, int month)
{
    // Stored first, because title(), canGoBack(), canGoOn() and buildDays() all read these two
    // fields.
    m_year = year;
    m_month = month;
    titleTxt->setText(title());
    titleTxt->setPos((WIDTH - titleTxt->textWidth()) / 2, (TITLE_H - titleTxt->textHeight()) / 2);
    TextButton::setEnabled(prevBn, canGoBack());
    TextButton::setEnabled(nextBn, canGoOn());
    buildDays();
}

void CalendarGrid::buildDays()
{
    m_days->removeChildren();
    // Cleared together with the children it points to, so dayCell() hands out no cell of the month
    // shown before.
    m_cells.clear();
    const QDate first(m_year, m_month, 1);
    const bool selectedShown = m_selected.year() == m_year && m_selected.month() == m_month;
    // 0 is no day of a month, so nothing is lit while another month than the selected one is
    // shown.
    m_litDay = selectedShown ? m_selected.day() : 0;
    const int lead = sundayColumn(first);
    for (int day = 1; day <= first.daysInMonth(); ++day) {
        // In a month that starts on a Wednesday, lead is 3: day 1 takes slot 3 (row 0, column 3)
        // and day 5 slot 7 (row 1, column 0).
        const int slot = lead + day - 1;
        const bool lit = day == m_litDay;
        const bool takeable = isTakeable(day);
        const TextButton::Look look{CELL_W - 8,
                                    CELL_H - 8,
                                    lit ? Theme::Brand : Qt::transparent,
                                    lit ? Theme::TextOnBrand : Theme::Text,
                                    Theme::FontBody,
                                    (CELL_H - 8) / 2};
        TouchArea* cell = TextButton::make(m_days, QString::number(day), look, [this, day] {
            if (onDayTapped)
                onDayTapped(QDate(m_year, m_month, day));
        });
        // The cell is 8 units smaller than its slot each way; the offset of 4 centres it there.
        cell->setPos(PAD + (slot % 7) * CELL_W + 4, (slot / 7) * CELL_H + 4);
        TextButton::setEnabled(cell, takeable);
        m_cells.append(cell);
    }
}

void CalendarGrid::setFirstDay(QDate first)
{
    m_firstDay = first;
    // Only the days are rebuilt. The arrows ignore the limit, so a month wholly before it can
    // still be shown, with its days disabled.
    buildDays();
}

bool CalendarGrid::isTakeable(int day) const
{
    return !m_firstDay.isValid() || QDate(m_year, m_month, day) >= m_firstDay;
}

TouchArea* CalendarGrid::dayCell(int day) const
{
    // value() answers an index outside the list with nullptr, which covers day 0 as well.
    return m_cells.value(day - 1, nullptr);
}

bool CalendarGrid::isLit(int day) const
{
    // Without the first test, day 0 would count as lit whenever m_litDay is 0.
    return day > 0 && day == m_litDay;
}

bool CalendarGrid::canGoBack() const
{
    return m_year > SlotTexts::FIRST_YEAR || m_month > 1;
}

bool CalendarGrid::canGoOn() const
{
    return m_year < SlotTexts::LAST_YEAR || m_month < 12;
}

void CalendarGrid::showPreviousMonth()
{
    if (!canGoBack())
        return;
    // Counting from the 1st lets QDate carry the year: January 2015 leads to December 2014.
    const QDate before = QDate(m_year, m_month, 1).addMonths(-1);
    showMonth(before.year(), before.month());
}

void CalendarGrid::showNextMonth()
{
    if (!canGoOn())
        return;
    const QDate after = QDate(m_year, m_month, 1).addMonths(1);
    showMonth(after.year(), after.month());
}
