/*
 * Draws one question row of a tab's list and opens the question on a tap. The constructor only
 * keeps the id and the two texts; the child nodes are made in build(), which ends by laying a
 * touch area over the whole row, whose taps lead to openQuestion().
 */
#include "QuestionContentCell.h"

#include "display/Label.h"
#include "display/Picture.h"
#include "display/Rect.h"
#include "display/ServerText.h"
#include "display/TouchArea.h"
#include "static/GlobalConstant.h"
#include "static/input/TapTest.h"
#include "static/theme/Theme.h"
#include "win/QuestionContentWin.h"
#include "win/thirdWin/ThirdLayerWin.h"

#include <limits>

namespace {
constexpr double CHEVRON_SIZE = 32;
// Three margins come off the row's width with the chevron: left edge, gap before the chevron,
// right edge. A long text is thus cut one margin short of the chevron.
constexpr double TEXT_WIDTH = GlobalConstant::MAIN_WIDTH - 3 * Theme::Margin - CHEVRON_SIZE;
} // namespace

QuestionContentCell::QuestionContentCell(qint64 questionId, const QString& questionTitle, const QString& dateTime,
                                         Node* parent)
    : LazyRow(GlobalConstant::MAIN_WIDTH, HEIGHT, parent), m_questionId(questionId), m_title(questionTitle),
      m_dateTime(dateTime)
{
}

void QuestionContentCell::build()
{
    new Rect(GlobalConstant::MAIN_WIDTH, HEIGHT, Theme::Card, this);
    auto* line = new Rect(GlobalConstant::MAIN_WIDTH - Theme::Margin, 1, Theme::Line, this);
    line->setPos(Theme::Margin, HEIGHT - 1);

    conTxt = new Label(QString(), Theme::FontBody, Theme::Text, this);
    conTxt->setServerKind(ServerText::Kind::Field);
    conTxt->setElideWidth(TEXT_WIDTH);
    conTxt->setText(m_title);
    conTxt->setPos(Theme::Margin, 22);
    timeTxt = new Label(QString(), Theme::FontSmall, Theme::TextMuted, this);
    timeTxt->setServerKind(ServerText::Kind::Field);
    timeTxt->setElideWidth(TEXT_WIDTH);
    timeTxt->setText(m_dateTime);
    timeTxt->setPos(Theme::Margin, 74);
    auto* chevron =
        new Picture(QUrl(QStringLiteral("qrc:/icons/remind-chevron.svg")), CHEVRON_SIZE, CHEVRON_SIZE, this);
    chevron->setPos(GlobalConstant::MAIN_WIDTH - Theme::Margin - CHEVRON_SIZE, (HEIGHT - CHEVRON_SIZE) / 2);

    mAlpha = new TouchArea(GlobalConstant::MAIN_WIDTH, HEIGHT, this);
    new TapTest(mAlpha, [this] { openQuestion(); });
}

void QuestionContentCell::openQuestion()
{
    ThirdLayerWin* layer = GlobalConstant::myThirdWin;
    // Checked before the cast below: NO_QUESTION (-1) is turned away, and so is 4294967296, which
    // would wrap to question 0 as a uint.
    if (m_questionId < 0 || m_questionId > std::numeric_limits<uint>::max() || !layer ||
        GlobalConstant::myQuestionContentWin)
        return;
    new QuestionContentWin(layer, uint(m_questionId));
}
