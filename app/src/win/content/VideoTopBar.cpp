#include "VideoTopBar.h"

#include "VideoWin.h"
#include "display/Frames.h"
#include "display/Label.h"
#include "display/Rect.h"
#include "display/TouchArea.h"
#include "static/GlobalConstant.h"
#include "static/TapTest.h"
#include "static/Theme.h"

namespace {
constexpr double HALF = GlobalConstant::MAIN_WIDTH / 2.0;
constexpr double MARKER_WIDTH = 160;
constexpr double MARKER_HEIGHT = 6;
} // namespace

VideoTopBar::VideoTopBar(Node* parent) : Node(parent)
{
    GlobalConstant::myVideoTopBar = this;
    new Rect(GlobalConstant::MAIN_WIDTH, HEIGHT, Theme::Card, this);
    auto* line = new Rect(GlobalConstant::MAIN_WIDTH, 1, Theme::Line, this);
    line->setY(HEIGHT - 1);

    selectBn = new Frames(this);
    for (int index = 0; index < 2; ++index) {
        auto* marker = new Rect(MARKER_WIDTH, MARKER_HEIGHT, Theme::Brand);
        marker->setRadius(MARKER_HEIGHT / 2);
        marker->setPos(HALF * index + (HALF - MARKER_WIDTH) / 2, HEIGHT - MARKER_HEIGHT - 4);
        selectBn->addFrame(marker);
    }
    setSelectBn(1);

    pendingBookingBn = makeButton(QStringLiteral("待处理预约"), 0);
    allBookingBn = makeButton(QStringLiteral("全部坐诊"), 1);
    new TapTest(
        pendingBookingBn, [this] { choose(1, VideoWin::UNTREATED_LIST); }, TapTest::Rule::Button);
    new TapTest(
        allBookingBn, [this] { choose(2, VideoWin::SCHEDULE_LIST); }, TapTest::Rule::Button);
}

void VideoTopBar::setSelectBn(int n)
{
    selectBn->gotoFrame(n);
}

TouchArea* VideoTopBar::makeButton(const QString& caption, int index)
{
    auto* label = new Label(caption, Theme::FontBody, Theme::Text, this);
    label->setAlign(Label::Align::Center);
    label->setWrapWidth(HALF);
    label->setPos(HALF * index, (HEIGHT - Theme::FontBody * 1.4) / 2 - 4);
    auto* button = new TouchArea(HALF, HEIGHT, this);
    button->setX(HALF * index);
    return button;
}

void VideoTopBar::choose(int marker, int list)
{
    setSelectBn(marker);
    if (auto* video = qobject_cast<VideoWin*>(GlobalConstant::myVideoWin.data()))
        video->initVideoWin(list);
}

void VideoTopBar::onRemoved()
{
    GlobalConstant::forget(GlobalConstant::myVideoTopBar, this);
    for (TouchArea* button : {pendingBookingBn, allBookingBn}) {
        button->onPress = {};
        button->setActive(false);
    }
}
