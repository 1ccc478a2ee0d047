/*
 * A strip with a centred notice whose visibility follows the offline state.
 */
#include "OfflineBanner.h"

#include "display/Label.h"
#include "static/GlobalConstant.h"
#include "static/net/OfflineState.h"
#include "static/theme/Theme.h"

OfflineBanner::OfflineBanner(Node* parent) : Rect(GlobalConstant::MAIN_WIDTH, HEIGHT, Theme::Toast, parent)
{
    txtNotice = new Label(TEXT, Theme::FontTiny, Theme::TextOnBrand, this);
    txtNotice->setPos((GlobalConstant::MAIN_WIDTH - txtNotice->textWidth()) / 2,
                      (HEIGHT - txtNotice->textHeight()) / 2);
    OfflineState& state = OfflineState::hub();
    // The signal tells only of later changes, so the present state is read here. The connection is
    // bound to the banner's lifetime, as the handler uses the banner.
    setVisible(state.isOffline());
    connect(&state, &OfflineState::offlineChanged, lifetime().object(), [this](bool offline) { setVisible(offline); });
}
