#include "QuestionTabCell.h"

#include "display/Label.h"
#include "display/Picture.h"
#include "display/Rect.h"
#include "display/TouchArea.h"
#include "static/GlobalConstant.h"
#include "static/input/TapTest.h"
#include "static/theme/Theme.h"
#include "win/secondWin/SecondLayerWin.h"

namespace {
constexpr double CHEVRON_SIZE = 32;
}

QuestionTabCell::QuestionTabCell(const QString& tabName, qint64 tabId, Node* parent)
    : LazyRow(GlobalConstant::MAIN_WIDTH, HEIGHT, parent), m_tabName(tabName), m_tabId(tabId)
{
}

void QuestionTabCell::build()
{
    new Rect(GlobalConstant::MAIN_WIDTH, HEIGHT, Theme::Card, this);
    auto* line = new Rect(GlobalConstant::MAIN_WIDTH - Theme::Margin, 1, Theme::Line, this);
    line->setPos(Theme::Margin, HEIGHT - 1);

    tabNameTxt = new Label(m_tabName, Theme::FontBody, Theme::Text, this);
    tabNameTxt->setElideWidth(GlobalConstant::MAIN_WIDTH - 3 * Theme::Margin - CHEVRON_SIZE);
    tabNameTxt->setPos(Theme::Margin, (HEIGHT - tabNameTxt->textHeight()) / 2);
    auto* chevron =
        new Picture(QUrl(QStringLiteral("qrc:/icons/remind-chevron.svg")), CHEVRON_SIZE, CHEVRON_SIZE, this);
    chevron->setPos(GlobalConstant::MAIN_WIDTH - Theme::Margin - CHEVRON_SIZE, (HEIGHT - CHEVRON_SIZE) / 2);

    editQuestionBn = new TouchArea(GlobalConstant::MAIN_WIDTH, HEIGHT, this);
    new TapTest(editQuestionBn, [this] { openTabQuestions(); });
}

bool QuestionTabCell::openTabQuestions()
{
    if (m_tabId == NO_TAB || !tabWinFactory)
        return false;
    return SecondLayerWin::openAlone([this] { return tabWinFactory(m_tabId); }, m_tabName);
}
