#include "PlumoraApp/Desktop/Interaction/DesktopInteractionPointerWiring.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
#include "PlumoraApp/Desktop/Stage/DesktopNeighbourPorts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraPlatformKit/Screens/ScreenGeometry.h"
#include "PlumoraPlatformKit/Screens/ScreenProvider.h"
#include "PlumoraServices/Analytics/PostHogAnalyticsService.h"

namespace plumora {

void DesktopDragReportsBridge::captureCompanionDragged()
{
    if (!m_analytics)
        return;
    const CompanionPack* pack = m_scene.selectedPack();
    m_analytics->captureCompanionDragged(pack ? pack->id() : QString());
}

bool DesktopDragDisplaysBridge::migrateOverlayToAdjacentDisplay(DesktopCompanionFacing side)
{
    if (!m_screens)
        return false;
    const QList<ScreenInfo> screens = m_screens->screens();
    const std::optional<QString>& currentName = m_stage.desktopCurrentDisplay();
    std::optional<ScreenInfo> current = currentName ? m_screens->screenNamed(*currentName) : std::nullopt;
    if (!current)
        current = ScreenGeometry::preferredScreen(screens);
    if (!current)
        return false;
    const std::optional<ScreenInfo> next = ScreenGeometry::adjacentScreen(
        *current,
        side == DesktopCompanionFacing::right ? PlumoraScreenDirection::right : PlumoraScreenDirection::left,
        screens);
    if (!next)
        return false;
    m_stage.setDesktopCurrentDisplay(next->name);
    if (OverlayHost* overlay = m_stage.neighbours().overlay)
        overlay->migrateOverlay(next->name);
    return true;
}

void wireDesktopInteractionPointer(const DesktopInteractionPointerWiring& wiring,
                                   const DesktopDragParts& drag)
{
    wiring.interaction.setPointerParts({.pointer = wiring.platform.pointer.get(),
                                        .random = &wiring.random,
                                        .drag = drag,
                                        .reactions = wiring.reactions});
}

} // namespace plumora
