#include "ColumnTopBar.h"

#include "ColumnWin.h"
#include "display/Frames.h"
#include "display/Label.h"
#include "display/Rect.h"
#include "display/TouchArea.h"
#include "static/GlobalConstant.h"
#include "static/TapTest.h"
#include "static/Theme.h"

namespace {
constexpr int BUTTONS = 3;
constexpr double THIRD = GlobalConstant::MAIN_WIDTH / double(BUTTONS);
constexpr double MARKER_WIDTH = 120;
constexpr double MARKER_HEIGHT = 6;
} // namespace

ColumnTopBar::ColumnTopBar(Node* column) : Node(column)
{
    GlobalConstant::myColumnTopBar = this;
    new Rect(GlobalConstant::MAIN_WIDTH, HEIGHT, Theme::Card, this);
    auto* line = new Rect(GlobalConstant::MAIN_WIDTH, 1, Theme::Line, this);
    line->setY(HEIGHT - 1);

    selectBn = new Frames(this);
    for (int index = 0; index < BUTTONS; ++index) {
        auto* marker = new Rect(MARKER_WIDTH, MARKER_HEIGHT, Theme::Brand);
        marker->setRadius(MARKER_HEIGHT / 2);
        marker->setPos(THIRD * index + (THIRD - MARKER_WIDTH) / 2, HEIGHT - MARKER_HEIGHT - 4);
        selectBn->addFrame(marker);
    }
    setSelectBn(ColumnWin::BLOG_MARKER);

    blogBn = makeButton(QStringLiteral("医生博客"), ColumnWin::BLOG_LIST);
    soundBn = makeButton(QStringLiteral("健康一分钟"), ColumnWin::SOUND_LIST);
    videoBn = makeButton(QStringLiteral("专家讲坛"), ColumnWin::VIDEO_LIST);
    new TapTest(
        blogBn, [this] { choose(ColumnWin::BLOG_MARKER, ColumnWin::BLOG_LIST); }, TapTest::Rule::Button);
    new TapTest(
        soundBn, [this] { choose(ColumnWin::SOUND_MARKER, ColumnWin::SOUND_LIST); }, TapTest::Rule::Button);
    new TapTest(
        videoBn, [this] { choose(ColumnWin::VIDEO_MARKER, ColumnWin::VIDEO_LIST); }, TapTest::Rule::Button);
}

void ColumnTopBar::setSelectBn(int id)
{
    if (id >= 1 && id <= selectBn->totalFrames())
        selectBn->gotoFrame(id);
}

TouchArea* ColumnTopBar::makeButton(const QString& caption, int index)
{
    auto* label = new Label(caption, Theme::FontBody, Theme::Text, this);
    label->setAlign(Label::Align::Center);
    label->setWrapWidth(THIRD);
    label->setPos(THIRD * index, (HEIGHT - label->textHeight()) / 2 - 4);
    auto* button = new TouchArea(THIRD, HEIGHT, this);
    button->setX(THIRD * index);
    return button;
}

void ColumnTopBar::choose(int marker, int list)
{
    setSelectBn(marker);
    ColumnWin::showList(list);
}

void ColumnTopBar::onRemoved()
{
    GlobalConstant::forget(GlobalConstant::myColumnTopBar, this);
    for (TouchArea* button : {blogBn, soundBn, videoBn}) {
        button->onPress = {};
        button->setActive(false);
    }
    setAlpha(0);
    removeChildren();
}
