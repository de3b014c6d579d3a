#include "PlumoraApp/Desktop/Stage/CompanionSwitchResets.h"

#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionPreviewImageRefresh.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Nook/NookPresentationModel.h"
#include "PlumoraApp/Shop/ShopStateModel.h"

namespace plumora {

void CompanionSwitchResets::leaveShopTryOn()
{
    m_parts.shop.setShopPreviewActive(false);
    m_parts.shop.setPreviewFocusItemID(std::nullopt);
}

void CompanionSwitchResets::resetDesktopResponseState()
{
    // No expiry stands for the distant past: nothing holds the figure for the old companion.
    m_parts.stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
}

void CompanionSwitchResets::clearNotchActivityPlanCache()
{
    m_parts.animation.notch()->clearNotchActivityPlanCache();
}

void CompanionSwitchResets::refreshCompanionPreviewImage(const CompanionPack* pack)
{
    m_parts.preview.refreshCompanionPreviewImage(pack);
}

void CompanionSwitchResets::resetNookForActiveCompanion()
{
    m_parts.nook.setNookExpanded(false);
    m_parts.nook.tearDownNookHover();
}

void CompanionSwitchResets::showHomeIfActiveMenuTabHidden()
{
    m_parts.menu.showHomeIfActiveMenuTabHidden();
}

void CompanionSwitchResets::settleAfterCompanionSwitch()
{
    if (m_parts.scene.activePlacement() == CompanionPlacement::desktop)
        Q_EMIT settledOnDesktop();
    else
        Q_EMIT settledAtNotch();
}

} // namespace plumora
