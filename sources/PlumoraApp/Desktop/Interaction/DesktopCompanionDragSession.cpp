#include "PlumoraApp/Desktop/Interaction/DesktopCompanionDragSession.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Interaction/PickupCommentarySession.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopGagBracket.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPreview.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSpatialCatalog.h"
#include "PlumoraApp/Desktop/Locomotion/PerchApplicationClassifier.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Responses/DesktopLandingController.h"
#include "PlumoraApp/Desktop/Responses/DesktopMotionRestPorts.h"
#include "PlumoraApp/Desktop/Responses/DesktopPickupHold.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionPositionModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCore/Stage/DesktopStageMath.h"
#include "PlumoraCore/Stage/DesktopThrowLaunch.h"
#include "PlumoraPlatformKit/Screens/ScreenGeometry.h"
#include "PlumoraPlatformKit/Screens/ScreenProvider.h"
#include "PlumoraServices/Analytics/PostHogAnalyticsService.h"

#include <algorithm>
#include <cmath>

namespace plumora {

DesktopCompanionDragSession::DesktopCompanionDragSession(Parts parts)
    : m_clock(parts.clock), m_stage(parts.stage), m_scene(parts.scene), m_chat(parts.chat),
      m_commentary(parts.commentary), m_progression(parts.progression), m_parts(parts.drag),
      m_settleTimer(parts.clock)
{
}

DesktopCompanionDragSession::~DesktopCompanionDragSession() = default;

QPointF DesktopCompanionDragSession::grabAnchor(const QSizeF& avatarSize) const
{
    return {grabAnchorXShare * avatarSize.width(), grabAnchorYShare * avatarSize.height()};
}

std::optional<QString> DesktopCompanionDragSession::packID() const
{
    const CompanionPack* pack = m_scene.selectedPack();
    return pack ? std::optional<QString>(pack->id()) : std::nullopt;
}

QPointF DesktopCompanionDragSession::currentOrigin(const QSizeF& stageSize, const QSizeF& avatarSize) const
{
    const double progress = m_stage.currentDesktopProgress(m_clock.now());
    return {DesktopStageMath::originX(progress, stageSize, avatarSize),
            DesktopStageMath::standingOriginY(stageSize, avatarSize, m_stage.desktopCompanionLift(),
                                              m_stage.figureFloorOffset(packID(), avatarSize))};
}

void DesktopCompanionDragSession::beginDesktopDrag(const DesktopCompanionDragState& state,
                                                   const QSizeF& stageSize, const QSizeF& avatarSize)
{
    if (m_parts.placement.placementTransitionRunning())
        return;
    if (!DesktopCompanionDragStartPolicy::canBeginDrag(m_scene.activePlacement()))
        return;
    m_parts.locomotion.clearDesktopCrossDisplayTransit();
    // The reminder rest comes first: a press that only wakes the companion leaves a perched
    // figure on its window instead of ending the perch and leaving it in the air.
    if (m_parts.reminderRest.interruptReminderSleepIfNeeded(true))
        return;
    if (m_stage.desktopActivePerchPlatformID())
        m_parts.perch.cancelActiveSnapPerch(SnapPerchExitReason::pickedUp);

    // Freeze the figure where it was grabbed.
    const double lift = m_stage.desktopCompanionLift();
    m_parts.locomotion.holdDesktopPosition();
    const double progress = m_stage.desktopCompanionProgress();
    m_parts.landing.cancelDesktopPhysics();
    m_stage.beginDesktopMotionSequence();
    m_stage.setDesktopActionMenuVisible(false);
    m_chat.setDesktopChatExpanded(false);
    m_stage.clearCursorAttention();
    m_parts.gags.cancelActiveDesktopGags();

    m_stage.setDesktopIsDragging(true);
    m_stage.setDesktopIsAirborne(false);
    clearEdgePressure();
    m_stage.setDesktopInteractionHoldUntil(m_clock.now().addMSecs(qint64(pickupHoldSeconds * 1000)));
    m_stage.setDesktopCompanionPlace(progress, lift);

    const std::uint64_t epoch = ++m_epoch;
    m_snapSampleCounter = 0;
    m_pointerOffset = state.point - (currentOrigin(stageSize, avatarSize) + grabAnchor(avatarSize));

    m_parts.pickupHold.startPickupHoldAnimation();
    updateDesktopDrag(state, stageSize, avatarSize);
    m_commentary.beginDrag();
    m_progression.recordMissionEvent(
        PlumoraMissionEvent::plain(PlumoraMissionEvent::Kind::companionPickedUp));
    m_parts.catalog.refreshSpatialCatalogImmediately();
    // Faster window polling only for a drag that lasts.
    m_settleTimer.start(seconds(burstModeSettleSeconds), [this, epoch] {
        if (m_epoch == epoch && m_stage.desktopIsDragging())
            m_parts.catalog.setSpatialCatalogBurstMode(SpatialBurstUser::drag, true);
    });
}

void DesktopCompanionDragSession::updateDesktopDrag(const DesktopCompanionDragState& state,
                                                    const QSizeF& stageSize, const QSizeF& avatarSize)
{
    if (!m_stage.desktopIsDragging())
        return;
    placeHeldFigure(state, stageSize, avatarSize);
    m_parts.pickupHold.updatePickupHoldDirection(state.velocity.x());
    m_parts.pickupHold.updatePickupMoveAnimation(state.velocity.x());
    m_commentary.registerDragSample(state.velocity);
    // The pickup counts as the first sample: the preview first runs on the fourth.
    ++m_snapSampleCounter;
    if (m_snapSampleCounter >= 3 && m_snapSampleCounter % 2 == 0) {
        m_parts.snapPreview.evaluateSpatialSnapPreview(state.point, m_pointerOffset, stageSize, avatarSize);
        m_parts.snapPreview.applySnapMagnetismIfNeeded(stageSize, avatarSize);
    }
}

void DesktopCompanionDragSession::placeHeldFigure(const DesktopCompanionDragState& state,
                                                  const QSizeF& stageSize, const QSizeF& avatarSize)
{
    const QPointF anchor = grabAnchor(avatarSize);
    if (m_pendingOffsetRecalc) {
        m_pendingOffsetRecalc = false;
        m_pointerOffset = state.point - (currentOrigin(stageSize, avatarSize) + anchor);
    }
    const double centreX = state.point.x() - m_pointerOffset.x();
    const double anchorY = state.point.y() - m_pointerOffset.y();
    const double unclamped = DesktopStageMath::unclampedProgress(centreX, stageSize, avatarSize);

    if (unclamped < -displayChangeBand || unclamped > 1 + displayChangeBand) {
        const DesktopCompanionFacing side =
            unclamped > 1 + displayChangeBand ? DesktopCompanionFacing::right : DesktopCompanionFacing::left;
        if (migrateOverlayToAdjacentDisplay(side)) {
            m_stage.setDesktopCompanionProgress(side == DesktopCompanionFacing::right ? 0.02 : 0.98);
            // The next sample measures the grab afresh on the new stage.
            m_pendingOffsetRecalc = true;
            clearEdgePressure();
            return;
        }
    }
    if (unclamped < 0 || unclamped > 1) {
        m_edgePressure = unclamped < 0 ? DesktopCompanionFacing::left : DesktopCompanionFacing::right;
        m_edgePressureAt = m_clock.now();
    }

    const double progress = DesktopStageMath::progress(centreX, stageSize, avatarSize);
    const double floorY = DesktopStageMath::standingOriginY(stageSize, avatarSize, 0,
                                                            m_stage.figureFloorOffset(packID(), avatarSize));
    const double lift = std::max(0.0, floorY - (anchorY - anchor.y()));
    DesktopCompanionFacing facing = m_stage.desktopCompanionFacing();
    const bool hasDirectionalClips = m_parts.pickupHold.desktopPickupDirectionalClips().has_value();
    if (!hasDirectionalClips && std::abs(state.velocity.x()) > turnSpeed)
        facing = state.velocity.x() >= 0 ? DesktopCompanionFacing::right : DesktopCompanionFacing::left;
    m_stage.setDesktopCompanionPlace(progress, lift);
    m_stage.setDesktopCompanionFacing(facing);
    publishPlace();
}

void DesktopCompanionDragSession::finishGesture()
{
    m_stage.setDesktopIsDragging(false);
    m_pendingOffsetRecalc = false;
    ++m_epoch;
    m_settleTimer.stop();
    m_parts.pickupHold.endPickupHoldDirection();
    m_commentary.endDrag();
    m_parts.catalog.setSpatialCatalogBurstMode(SpatialBurstUser::drag, false);
}

void DesktopCompanionDragSession::endDesktopDrag(const DesktopCompanionDragState& state,
                                                 const QSizeF& stageSize, const QSizeF& avatarSize)
{
    if (!m_stage.desktopIsDragging())
        return;
    // The preview runs on every second sample only: the release decides where it was let go, so
    // a figure carried off a window and let go at once is not put back on the window.
    m_parts.snapPreview.evaluateSpatialSnapPreview(state.point, m_pointerOffset, stageSize, avatarSize);
    finishGesture();
    if (m_parts.analytics)
        m_parts.analytics->captureCompanionDragged(packID().value_or(QString()));
    if (commitPreviewedPerch())
        return;
    releaseIntoFlightOrDrop(state, stageSize, avatarSize);
}

bool DesktopCompanionDragSession::commitPreviewedPerch()
{
    const std::optional<QString> target = m_parts.snapPreview.takeSnapPreviewForRelease();
    m_parts.locomotion.refreshWalkablePlatforms();
    if (!target)
        return false;
    const double dropProgress = m_stage.currentDesktopProgress(m_clock.now());
    if (!m_parts.perch.commitSnapToPlatform(*target, dropProgress, false, false, 1.0, std::nullopt))
        return false;
    recordDragPerchMissionEvents(*target);
    m_pointerOffset = {};
    clearEdgePressure();
    publishPlace();
    return true;
}

// Only the user's drops count: autonomous, hobby and creator perches record nothing.
void DesktopCompanionDragSession::recordDragPerchMissionEvents(const QString& committedPlatformID)
{
    using Kind = PlumoraMissionEvent::Kind;
    m_progression.recordMissionEvent(PlumoraMissionEvent::plain(Kind::windowPerched));
    const WindowSnapTarget* window = m_parts.catalog.cachedTarget(committedPlatformID);
    if (window && PerchApplicationClassifier::isBrowserApplication(window->ownerBundleIdentifier,
                                                                   window->ownerApplicationName))
        m_progression.recordMissionEvent(PlumoraMissionEvent::plain(Kind::windowPerchedOnBrowser));
}

void DesktopCompanionDragSession::releaseIntoFlightOrDrop(const DesktopCompanionDragState& state,
                                                          const QSizeF& stageSize, const QSizeF& avatarSize)
{
    m_pointerOffset = {};
    const double lift = m_stage.desktopCompanionLift();
    const DesktopCompanionReleaseAssessment assessment =
        DesktopCompanionReleaseAssessment::resolve(state, lift, stageSize, avatarSize);
    const QDateTime now = m_clock.now();
    const double progress = m_stage.currentDesktopProgress(now);
    const double velocity = DesktopCompanionEdgeReleasePolicy::adjustedProgressVelocity(
        assessment.progressVelocity, progress, m_edgePressure, m_edgePressureAt.value_or(QDateTime()), now);
    clearEdgePressure();

    if (assessment.shouldSimulateFlight) {
        const bool thrown = assessment.shouldThrow;
        m_parts.landing.launchDesktopThrow(
            {.thrown = thrown,
             .horizontalVelocity = thrown ? velocity : fallHorizontalFactor * velocity,
             .releaseVerticalVelocity = assessment.releaseVerticalVelocity,
             .minimumVerticalVelocity = thrown ? assessment.minimumThrowVerticalVelocity : 0,
             .stageSize = stageSize,
             .avatarSize = avatarSize});
    } else {
        m_stage.setDesktopCompanionLift(0);
        m_parts.landing.triggerLandingResponse(assessment.hardLanding
                                                   ? DesktopLandingResponseContext::hardImpact
                                                   : DesktopLandingResponseContext::gentle,
                                               false);
    }
    publishPlace();
}

void DesktopCompanionDragSession::cancelDesktopDrag(bool restoringIdlePose)
{
    if (!m_stage.desktopIsDragging())
        return;
    finishGesture();
    m_parts.snapPreview.takeSnapPreviewForRelease();
    m_pointerOffset = {};
    clearEdgePressure();

    m_stage.setDesktopCompanionLift(0);

    m_stage.setDesktopPresenceMessage(std::nullopt);
    m_stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
    m_parts.locomotion.holdDesktopPosition();
    m_stage.clearCursorAttention();
    if (restoringIdlePose)
        m_parts.locomotion.restoreDesktopIdlePose(false, false);
    publishPlace();
}

void DesktopCompanionDragSession::clearEdgePressure()
{
    m_edgePressure.reset();
    m_edgePressureAt.reset();
}

void DesktopCompanionDragSession::publishPlace()
{
    if (DesktopCompanionPositionModel* position = m_stage.positionModel())
        position->update(m_stage.currentDesktopProgress(m_clock.now()), m_stage.desktopCompanionLift(),
                         m_stage.desktopCompanionFacing());
}

bool DesktopCompanionDragSession::migrateOverlayToAdjacentDisplay(DesktopCompanionFacing side)
{
    if (!m_parts.screens)
        return false;
    const ScreenProvider& screenProvider = *m_parts.screens;
    const QList<ScreenInfo> screens = screenProvider.screens();
    const std::optional<QString>& currentName = m_stage.desktopCurrentDisplay();
    std::optional<ScreenInfo> current = currentName ? screenProvider.screenNamed(*currentName) : std::nullopt;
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
    m_stage.overlayHost().migrateOverlay(next->name);
    return true;
}

} // namespace plumora
