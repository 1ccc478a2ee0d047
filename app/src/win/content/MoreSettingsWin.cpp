/*
 * Shows the settings page over the main frame, sliding it in from the right and out again. The
 * constructor builds the contents, joins the main form and starts the slide; the back button leads
 * to clearWin, which reports the closing, slides out and then removes the page. The close callback
 * is shared by clearWin and onRemoved, and notifyClosed makes sure it runs once.
 */
#include "MoreSettingsWin.h"

#include "display/Label.h"
#include "display/Picture.h"
#include "display/Rect.h"
#include "display/TouchArea.h"
#include "main/MainForm.h"
#include "static/GlobalConstant.h"
#include "static/input/TapTest.h"
#include "static/theme/Theme.h"
#include "time/Tween.h"

#include <QUrl>

namespace {
constexpr double BACK_WIDTH = 88;
constexpr double ICON_SIZE = 44;
constexpr double LOGO_SIZE = 160;
constexpr double LOGO_Y = 120;
} // namespace

MoreSettingsWin::MoreSettingsWin(std::function<void()> onClosed) : m_onClosed(std::move(onClosed))
{
    // Everything under the page stays out of reach while it shows.
    const double pageHeight = GlobalConstant::myStageHeight / GlobalConstant::myScale;
    // The stage height is divided by the scale to get design units: a stage 1600 high at scale 2
    // needs a page of 800.
    auto* background = new Rect(GlobalConstant::MAIN_WIDTH, pageHeight, Theme::Page, this);
    background->swallowTouches();
    buildTitleBar();
    buildAbout();
    if (MainForm* form = GlobalConstant::myMainForm)
        form->addChild(this);
    setPos(GlobalConstant::myStageWidth, 0);
    Tween::to(this, {{Prop::X, 0}}, SLIDE_MS, Ease::CubicIn);
}

void MoreSettingsWin::buildTitleBar()
{
    topBg = new Rect(GlobalConstant::MAIN_WIDTH, Theme::HeaderHeight, Theme::Brand, this);
    auto* title = new Label(QStringLiteral("更多设置"), Theme::FontTitle, Theme::TextOnBrand, topBg);
    title->setWrapWidth(GlobalConstant::MAIN_WIDTH);
    title->setAlign(Label::Align::Center);
    // Centred by the measured text height, so the title stays in the middle of the bar when its
    // text grows.
    title->setPos(0, (Theme::HeaderHeight - title->textHeight()) / 2);
    backBn = new TouchArea(BACK_WIDTH, Theme::HeaderHeight, this);
    auto* icon = new Picture(QUrl(QStringLiteral("qrc:/icons/header-back.svg")), ICON_SIZE, ICON_SIZE, backBn);
    icon->setPos((BACK_WIDTH - ICON_SIZE) / 2, (Theme::HeaderHeight - ICON_SIZE) / 2);
    new TapTest(
        backBn, [this] { clearWin(); }, TapTest::Rule::Button);
    backBn->setActive(true);
}

void MoreSettingsWin::buildAbout()
{
    const double centre = GlobalConstant::MAIN_WIDTH / 2.0;
    auto* logo = new Picture(QUrl(QStringLiteral("qrc:/icons/logo.svg")), LOGO_SIZE, LOGO_SIZE, this);
    logo->setFill(Picture::Fill::Fit);
    logo->setPos(centre - LOGO_SIZE / 2, Theme::HeaderHeight + LOGO_Y);
    // The name starts 120 + 160 + 30 = 310 units below the header, and the version follows 16
    // below the name's measured height, so a taller name pushes it down.
    const double textY = Theme::HeaderHeight + LOGO_Y + LOGO_SIZE + 30;
    auto* name = new Label(GlobalConstant::APP_NAME, Theme::FontTitle, Theme::Text, this);
    name->setBold(true);
    name->setWrapWidth(GlobalConstant::MAIN_WIDTH);
    name->setAlign(Label::Align::Center);
    name->setPos(0, textY);
    auto* version =
        new Label(QStringLiteral("版本 ") + GlobalConstant::VERSION, Theme::FontSmall, Theme::TextMuted, this);
    version->setWrapWidth(GlobalConstant::MAIN_WIDTH);
    version->setAlign(Label::Align::Center);
    version->setPos(0, textY + name->textHeight() + 16);
}

void MoreSettingsWin::clearWin()
{
    // A second tap or call during the slide must not start another one.
    if (m_closing)
        return;
    m_closing = true;
    backBn->setActive(false);
    // Emptied now, so the back key goes on to the next thing while the page slides out.
    notifyClosed();
    // Removal waits for the end of the slide, since onRemoved hides the page and drops its
    // children at once.
    Tween::to(this, {{Prop::X, double(GlobalConstant::myStageWidth)}}, SLIDE_MS, Ease::CubicIn, lifetime(),
              [this] { removeFromParent(); });
}

void MoreSettingsWin::notifyClosed()
{
    // The member is emptied before the call, so a callback that leads back here finds nothing left
    // to run.
    if (auto closed = std::exchange(m_onClosed, {}))
        closed();
}

void MoreSettingsWin::onRemoved()
{
    // Covers a page removed without clearWin; after clearWin the callback is already gone and this
    // does nothing.
    notifyClosed();
    setAlpha(0);
    removeChildren();
}
