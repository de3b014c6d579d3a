#include "PlumoraApp/Desktop/Stage/CompanionSwitchBridge.h"

#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionPreviewImageRefresh.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopNeighbourPorts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Nook/NookPresentationModel.h"
#include "PlumoraApp/Shop/ShopStateModel.h"

namespace plumora {

void CompanionSwitchBridge::leaveShopTryOn()
{
    m_parts.shop.setShopPreviewActive(false);
    m_parts.shop.setPreviewFocusItemID(std::nullopt);
}

void CompanionSwitchBridge::resetDesktopResponseState()
{
    // No expiry stands for the distant past: nothing holds the figure for the old companion.
    m_parts.stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
}

void CompanionSwitchBridge::clearNotchActivityPlanCache()
{
    m_parts.animation.notch()->clearNotchActivityPlanCache();
}

void CompanionSwitchBridge::refreshCompanionPreviewImage(const CompanionPack* pack)
{
    m_parts.preview.refreshCompanionPreviewImage(pack);
}

void CompanionSwitchBridge::scheduleWakeWordSync()
{
    if (CompanionSpeechControl* speech = m_parts.stage.neighbours().speech)
        speech->scheduleWakeWordSync();
}

void CompanionSwitchBridge::resetNookForActiveCompanion()
{
    m_parts.nook.setNookExpanded(false);
    m_parts.nook.tearDownNookHover();
}

void CompanionSwitchBridge::showHomeIfActiveMenuTabHidden()
{
    m_parts.menu.showHomeIfActiveMenuTabHidden();
}

void CompanionSwitchBridge::settleAfterCompanionSwitch()
{
    if (m_parts.scene.activePlacement() == CompanionPlacement::desktop) {
        if (CompanionDesktopMovementPause* movement = m_neighbours.movement)
            movement->pauseDesktopMovement(false, false, false);
    } else if (CompanionNotchGreeting* greeting = m_neighbours.notchGreeting) {
        greeting->armNotchGreetingAfterCompanionSwitch();
    }
}

} // namespace plumora
