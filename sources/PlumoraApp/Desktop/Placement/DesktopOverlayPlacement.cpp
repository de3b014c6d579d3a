#include "PlumoraApp/Desktop/Placement/DesktopOverlayPlacement.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomyRequests.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Nook/NookPresentationModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCore/Stage/DesktopStageMath.h"
#include "PlumoraCore/Stage/OverlayFrameBands.h"
#include "PlumoraPlatformKit/Screens/ScreenGeometry.h"

namespace plumora {

DesktopOverlayPlacement::DesktopOverlayPlacement(const Parts& parts)
    : m_stage(parts.stage), m_renderClock(parts.renderClock), m_placement(parts.placement),
      m_scene(parts.scene), m_nook(parts.nook), m_settings(parts.settings), m_settling(parts.settling),
      m_conditions(parts.conditions), m_autonomyRequests(parts.autonomyRequests)
{
}

bool DesktopOverlayPlacement::activeCompanionCanRender() const
{
    return m_conditions.activeCompanionCanRender();
}

bool DesktopOverlayPlacement::overlayShouldBeVisible() const
{
    if (!activeCompanionCanRender())
        return false;
    // The intro before the sign-in shows whatever is on the screen.
    return m_conditions.preAuthIntroActive() || !m_conditions.browserAwarenessSuppressesOverlay();
}

bool DesktopOverlayPlacement::browserAwarenessSuppressionIndicatorVisible() const
{
    return m_conditions.browserAwarenessSuppressionIndicatorVisible();
}

bool DesktopOverlayPlacement::companionPlacedInNotch() const
{
    return m_scene.activePlacement() == CompanionPlacement::notch;
}

std::optional<QString> DesktopOverlayPlacement::desktopCurrentDisplay() const
{
    return m_stage.desktopCurrentDisplay();
}

void DesktopOverlayPlacement::setDesktopCurrentDisplay(const std::optional<QString>& screenName)
{
    m_stage.setDesktopCurrentDisplay(screenName);
}

void DesktopOverlayPlacement::clearDesktopCrossDisplayTransit()
{
    m_settling.clearDesktopCrossDisplayTransit();
}

bool DesktopOverlayPlacement::coversWholeScreen() const
{
    if (m_placement.placementTransition())
        return true;
    // The courier walks in from a screen edge and the box may stand anywhere along the floor.
    if (m_placement.giftDeliveries().friendGiftDeliveryPresented())
        return true;
    // The clouds and the narrator's story fill the screen.
    if (m_conditions.preAuthIntroActive())
        return true;
    return m_conditions.companionSelectorOverlayPromoted() ||
           m_conditions.browserAwarenessSuppressionIndicatorVisible() ||
           m_conditions.browserAwarenessSuppressionOverlayPromoted();
}

QRectF DesktopOverlayPlacement::overlayFrame(const ScreenInfo& screen) const
{
    if (coversWholeScreen())
        return screen.frame;
    // The work area: the stage never reaches over a panel or its tray.
    if (m_scene.activePlacement() == CompanionPlacement::desktop)
        return screen.visibleFrame;
    if (m_placement.companionActivationBanner())
        return screen.frame;
    const QRectF notch = ScreenGeometry::notchRect(screen);
    const bool nookExists = m_settings.featureFlags().nooks != PlumoraFeatureAvailability::off;
    return nookExists ? OverlayFrameBands::nookBand(screen.frame, notch)
                      : OverlayFrameBands::compactBand(screen.frame, notch);
}

void DesktopOverlayPlacement::tearDownNookHover()
{
    m_nook.tearDownNookHover();
}

void DesktopOverlayPlacement::refreshWalkablePlatforms()
{
    m_autonomyRequests.refreshWalkablePlatforms();
}

// Neither a reward nor a gift holds the overlay on the desktop.
DesktopOverlayInteractionState DesktopOverlayPlacement::overlayInteractionState() const
{
    return {.cameraCapturePresented = m_cameraCapturePresented,
            .cameraReviewOpen = m_cameraReviewOpen,
            .cameraRecording = m_cameraRecording,
            .companionSelectorPromoted = m_conditions.companionSelectorOverlayPromoted()};
}

void DesktopOverlayPlacement::setDesktopCameraOverlayState(bool capturePresented, bool reviewOpen,
                                                           bool recording)
{
    m_cameraCapturePresented = capturePresented;
    m_cameraReviewOpen = reviewOpen;
    m_cameraRecording = recording;
}

RenderClock* DesktopOverlayPlacement::dragRenderClock() const
{
    return &m_renderClock;
}

QPointF DesktopOverlayPlacement::currentDesktopOrigin(const QSizeF& stageSize, const QSizeF& avatarSize) const
{
    const double progress = m_stage.currentDesktopProgress(m_stage.clock().now());
    const CompanionPack* pack = m_scene.selectedPack();
    const std::optional<QString> packID = pack ? std::optional<QString>(pack->id()) : std::nullopt;
    return {DesktopStageMath::originX(progress, stageSize, avatarSize),
            DesktopStageMath::standingOriginY(stageSize, avatarSize, m_stage.desktopCompanionLift(),
                                              m_stage.figureFloorOffset(packID, avatarSize))};
}

} // namespace plumora
