#include "MainForm.h"

#include "display/Rect.h"
#include "static/CommonInfoBall.h"
#include "static/GlobalConstant.h"
#include "static/net/Endpoints.h"
#include "static/net/KeptReplies.h"
#include "static/theme/Theme.h"
#include "static/widgets/OfflineBanner.h"
#include "win/ContentWin.h"
#include "win/HeaderWin.h"
#include "win/content/PageWin.h"
#include "win/secondWin/SecondLayerWin.h"
#include "win/thirdWin/ThirdLayerWin.h"

MainForm::MainForm()
{
    GlobalConstant::myMainForm = this;
    if (Node* root = GlobalConstant::myStage)
        root->addChild(this);
    setScale(GlobalConstant::myScale);
    setPos(GlobalConstant::myStageWidth, 0);
}

void MainForm::initMainForm()
{
    removeChildren();
    auto* header = new HeaderWin();
    auto* content = new ContentWin();
    content->setY(Theme::HeaderHeight);
    addChild(content);
    addChild(header);
    auto* banner = new OfflineBanner(this);
    banner->setY(Theme::HeaderHeight);

    Node* footer = makeFooter();
    footer->setY(GlobalConstant::myStageHeight / GlobalConstant::myScale - Theme::FooterHeight);
    addChild(footer);
    // Toasts over the main frame sit above its footer, not over the tab captions.
    CommonInfoBall::keepClearOf(footer->lifetime(),
                                [this, footer] { return isVisible() ? footer->mapToScreen(QPointF(0, 0)).y() : -1.0; });

    addChild(new SecondLayerWin());
    addChild(new ThirdLayerWin());
}

Node* MainForm::makeFooter()
{
    if (footerFactory)
        return footerFactory();
    return new Rect(GlobalConstant::MAIN_WIDTH, Theme::FooterHeight, Theme::Card);
}

void MainForm::getDoctorInfo()
{
    // The home page is built either way: without the profile it still shows
    // the reminders, and its poll asks for the profile again.
    // Every page made so far hears of it, not only the home page: one the
    // doctor opened before the profile came would otherwise stay blank.
    const auto buildHome = [](const std::optional<DoctorInfoReply>& profile) {
        GlobalConstant::myDoctorInfo = profile;
        if (const ContentWin* content = GlobalConstant::myContentWin)
            content->showDoctorInfo();
    };
    // The profile kept from the last session shows at once, and stays when the request fails.
    std::optional<DoctorInfoReply> kept;
    KeptReplies::replay([this, &kept] {
        Endpoints::doctorInfo(lifetime(), [&kept](const DoctorInfoReply& profile) { kept = profile; });
    });
    if (kept)
        buildHome(kept);
    Endpoints::doctorInfo(
        lifetime(), [buildHome](const DoctorInfoReply& profile) { buildHome(profile); },
        [buildHome, kept] { buildHome(kept); });
}

void MainForm::onRemoved()
{
    setAlpha(0);
}
