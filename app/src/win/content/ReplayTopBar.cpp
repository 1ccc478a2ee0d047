#include "ReplayTopBar.h"

#include "ReplyWin.h"
#include "display/Frames.h"
#include "display/Label.h"
#include "display/Rect.h"
#include "display/TouchArea.h"
#include "static/GlobalConstant.h"
#include "static/TapTest.h"
#include "static/Theme.h"

namespace {
constexpr double BUTTON_WIDTH = GlobalConstant::MAIN_WIDTH / 2.0;
constexpr double MARK_WIDTH = 160, MARK_HEIGHT = 6;
constexpr int FRINGE_STEPS = 4;
} // namespace

ReplayTopBar::ReplayTopBar(Node* parent) : Node(parent)
{
    GlobalConstant::myReplyTopBar = this;
    new Rect(GlobalConstant::MAIN_WIDTH, BAND, Theme::Card, this);
    for (int step = 0; step < FRINGE_STEPS; ++step) {
        auto* shade = new Rect(GlobalConstant::MAIN_WIDTH, FRINGE / FRINGE_STEPS, QColor(0, 0, 0, 18 - 4 * step), this);
        shade->setY(BAND + step * FRINGE / FRINGE_STEPS);
    }

    selectBn = new Frames(this);
    for (int index = 0; index < 2; ++index) {
        auto* mark = new Rect(MARK_WIDTH, MARK_HEIGHT, Theme::Brand);
        mark->setRadius(MARK_HEIGHT / 2);
        mark->setPos(index * BUTTON_WIDTH + (BUTTON_WIDTH - MARK_WIDTH) / 2, BAND - MARK_HEIGHT);
        selectBn->addFrame(mark);
    }

    perAdvisory = addButton(QStringLiteral("患者咨询"), 0);
    qSquare = addButton(QStringLiteral("问题广场"), 1);
    new TapTest(
        perAdvisory, [this] { select(1, ReplyWin::PATIENT_LIST); }, TapTest::Rule::Button);
    new TapTest(
        qSquare, [this] { select(2, ReplyWin::TAB_LIST); }, TapTest::Rule::Button);
}

void ReplayTopBar::setSelectBn(unsigned id)
{
    selectBn->gotoFrame(int(id));
}

QRectF ReplayTopBar::localBounds() const
{
    return QRectF(0, 0, GlobalConstant::MAIN_WIDTH, HEIGHT);
}

TouchArea* ReplayTopBar::addButton(const QString& caption, int index)
{
    auto* label = new Label(caption, Theme::FontBody, Theme::Text, this);
    label->setPos(index * BUTTON_WIDTH + (BUTTON_WIDTH - label->textWidth()) / 2, (BAND - label->textHeight()) / 2);
    auto* button = new TouchArea(BUTTON_WIDTH, BAND, this);
    button->setX(index * BUTTON_WIDTH);
    return button;
}

void ReplayTopBar::select(unsigned frame, int list)
{
    setSelectBn(frame);
    ReplyWin::showList(list);
}

void ReplayTopBar::onRemoved()
{
    GlobalConstant::forget(GlobalConstant::myReplyTopBar, this);
    setAlpha(0);
}
