/*
 * Shows one tab as a full-width row with a name, a chevron and a touch area over the whole row.
 * The constructor only stores the data and reserves the height; build() creates the contents
 * later. Both take the height from scaledHeight(), so the reserved space and the drawn row agree.
 */
#include "QuestionTabCell.h"

#include "display/Label.h"
#include "display/Picture.h"
#include "display/Rect.h"
#include "display/TextScale.h"
#include "display/TouchArea.h"
#include "static/GlobalConstant.h"
#include "static/input/TapTest.h"
#include "static/theme/Theme.h"
#include "win/secondWin/SecondLayerWin.h"

namespace {
constexpr double CHEVRON_SIZE = 32;
}

QuestionTabCell::QuestionTabCell(const QString& tabName, qint64 tabId, Node* parent)
    : LazyRow(GlobalConstant::MAIN_WIDTH, scaledHeight(), parent), m_tabName(tabName), m_tabId(tabId)
{
}

double QuestionTabCell::scaledHeight()
{
    return HEIGHT + TextScale::lineGrowth(Theme::FontBody);
}

void QuestionTabCell::build()
{
    const double height = scaledHeight();
    new Rect(GlobalConstant::MAIN_WIDTH, height, Theme::Card, this);
    // Starting at the margin with one margin less in width, the line ends exactly at the right
    // edge.
    auto* line = new Rect(GlobalConstant::MAIN_WIDTH - Theme::Margin, 1, Theme::Line, this);
    line->setPos(Theme::Margin, height - 1);

    tabNameTxt = new Label(m_tabName, Theme::FontBody, Theme::Text, this);
    // The three margins lie left of the name, between name and chevron, and right of the chevron.
    tabNameTxt->setElideWidth(GlobalConstant::MAIN_WIDTH - 3 * Theme::Margin - CHEVRON_SIZE);
    tabNameTxt->setPos(Theme::Margin, (height - tabNameTxt->textHeight()) / 2);
    auto* chevron =
        new Picture(QUrl(QStringLiteral("qrc:/icons/remind-chevron.svg")), CHEVRON_SIZE, CHEVRON_SIZE, this);
    chevron->setPos(GlobalConstant::MAIN_WIDTH - Theme::Margin - CHEVRON_SIZE, (height - CHEVRON_SIZE) / 2);

    editQuestionBn = new TouchArea(GlobalConstant::MAIN_WIDTH, height, this);
    new TapTest(editQuestionBn, [this] { openTabQuestions(); });
}

bool QuestionTabCell::openTabQuestions()
{
    // The factory is tested here because calling an empty std::function throws.
    if (m_tabId == NO_TAB || !tabWinFactory)
        return false;
    return SecondLayerWin::openAlone([this] { return tabWinFactory(m_tabId); }, m_tabName);
}
