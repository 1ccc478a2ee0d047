/*
 * Builds the login backdrop in design units and lets one scale on the root node fit it to the
 * screen. The logo and the caption are filled first and placed afterwards, because their positions
 * come from their measured sizes.
 */
#include "MainBackground.h"

#include "BuildSettings.h"
#include "display/Label.h"
#include "display/Picture.h"
#include "display/Rect.h"
#include "static/GlobalConstant.h"
#include "static/theme/Theme.h"

namespace {

constexpr double LOGO_Y = 50;
constexpr double MARK_SIZE = 180;
constexpr double CAPTION_MARGIN = 60; // keeps the caption clear of the screen's bottom edge

// Centres every child of `clip` on the widest of them.
void centreChildren(Node* clip)
{
    // Two passes: the widest child must be known before any can be placed. With children 180 and
    // 300 wide, the first goes to x = 60 and the second to 0.
    double widest = 0;
    for (const Node* child : clip->children())
        widest = std::max(widest, child->width());
    for (Node* child : clip->children())
        child->setX((widest - child->width()) / 2);
}

} // namespace

MainBackground::MainBackground()
{
    // The root is scaled below, so the height is divided by the scale first: 1600 at scale 2 is
    // 800 units.
    const double screenH = GlobalConstant::myStageHeight / GlobalConstant::myScale;
    new Rect(GlobalConstant::MAIN_WIDTH, screenH, Theme::Brand, this);
    mLogo = buildLogo();
    mLogo->setPos((GlobalConstant::MAIN_WIDTH - mLogo->width()) / 2, LOGO_Y);
    mCaption = buildCaption();
    mCaption->setPos(GlobalConstant::MAIN_WIDTH / 2.0 - mCaption->width() / 2, screenH - mCaption->height());

    setScale(GlobalConstant::myScale);
    setPos(0, 0);
    GlobalConstant::myMainBg = this;
    if (GlobalConstant::myStage)
        GlobalConstant::myStage->addChild(this);
}

Node* MainBackground::buildLogo()
{
    auto* logo = new Node(this);
    new Picture(QUrl(QStringLiteral("qrc:/icons/logo.svg")), MARK_SIZE, MARK_SIZE, logo);
    auto* name = new Label(GlobalConstant::APP_NAME, 48, Theme::TextOnBrand, logo);
    name->setBold(true);
    name->setY(MARK_SIZE + 24);
    txtVersion = new Label(QStringLiteral("Version: ") + GlobalConstant::VERSION, Theme::FontSmall,
                           QColor(255, 255, 255, 200), logo);
    txtVersion->setY(name->y() + name->textHeight() + 8);
    centreChildren(logo);
    return logo;
}

Node* MainBackground::buildCaption()
{
    auto* caption = new Node(this);
    txtCaption =
        new Label(QString::fromUtf8(BuildSettings::Caption), Theme::FontSmall, QColor(255, 255, 255, 190), caption);
    // This unseen bar makes the caption node 60 units taller than its text; the constructor places
    // the node by its height, which lifts the text off the edge.
    new Rect(txtCaption->textWidth(), txtCaption->textHeight() + CAPTION_MARGIN, Qt::transparent, caption);
    return caption;
}

void MainBackground::onRemoved()
{
    setAlpha(0);
}
