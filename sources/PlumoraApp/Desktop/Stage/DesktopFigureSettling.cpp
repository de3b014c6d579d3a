#include "PlumoraApp/Desktop/Stage/DesktopFigureSettling.h"

#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionViewTransaction.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticAnimationResolver.h"

#include <algorithm>

namespace plumora {

namespace {

// Longest part of a one-shot clip a hold waits for, and what it adds for the blend out.
constexpr double kOneShotHoldCap = 8;
constexpr double kLoopingHoldTail = 0.2;
constexpr double kOneShotHoldTail = 0.35;

} // namespace

bool DesktopFigureSettling::onDesktop() const
{
    return m_parts.scene.activePlacement() == CompanionPlacement::desktop;
}

void DesktopFigureSettling::withoutAnimation(const std::function<void()>& change)
{
    if (m_parts.viewTransaction)
        m_parts.viewTransaction->withoutAnimation(change);
    else
        change();
}

void DesktopFigureSettling::settleDesktopMotion(std::optional<double> progress)
{
    DesktopStageModel& stage = m_parts.stage;
    if (progress)
        withoutAnimation([&] { stage.setDesktopCompanionProgress(*progress); });
    stage.setDesktopMotionSegment(std::nullopt);
    stage.setDesktopIsWalking(false);
    stage.setDesktopIsTurning(false);
}

void DesktopFigureSettling::holdDesktopPosition()
{
    DesktopStageModel& stage = m_parts.stage;
    if (stage.desktopMotionSegment()) {
        const double progress = stage.currentDesktopProgress(stage.clock().now());
        withoutAnimation([&] { stage.setDesktopCompanionProgress(progress); });
        stage.setDesktopMotionSegment(std::nullopt);
    }
    stage.setDesktopIsWalking(false);
    stage.setDesktopIsAirborne(false);
    stage.setDesktopIsTurning(false);
}

void DesktopFigureSettling::snapDesktopLiftToSurface()
{
    m_parts.stage.setDesktopCompanionLift(0);
}

void DesktopFigureSettling::settleLiftAfterFlight()
{
    snapDesktopLiftToSurface();
}

void DesktopFigureSettling::resetDesktopMotionState()
{
    DesktopStageModel& stage = m_parts.stage;
    stage.setDesktopIsWalking(false);
    stage.setDesktopIsAirborne(false);
    stage.setDesktopIsTurning(false);
    if (!stage.desktopActivePerchPlatformID())
        stage.setDesktopCompanionLift(0);
}

void DesktopFigureSettling::holdDesktopForOneShotIdleIfNeeded(const CompanionAnimationPlayback& playback)
{
    if (!onDesktop())
        return;
    const CompanionIdleVariantManifest* variant =
        CompanionSemanticResolution::idleVariant(playback.animationName, m_parts.scene.selectedPack());
    if (!variant || variant->loops != std::optional<bool>(false))
        return;
    double hold = 0;
    if (const std::optional<double> duration = m_parts.playback.oneShotPlaybackDuration(playback)) {
        const double tail = playback.loops ? kLoopingHoldTail : kOneShotHoldTail;
        hold = std::max(0.0, std::min(*duration, kOneShotHoldCap) + tail);
    } else if (!playback.overlayTracks.empty()) {
        hold = 1.0;
    } else {
        return;
    }
    DesktopStageModel& stage = m_parts.stage;
    const QDateTime until = stage.clock().now().addMSecs(qint64(hold * 1000));
    const auto& current = stage.desktopInteractionHoldUntil();
    if (!current || until > *current)
        stage.setDesktopInteractionHoldUntil(until);
}

void DesktopFigureSettling::applyRandomLoopingIdle()
{
    m_parts.playback.idleMemory().setSpecialIdleCooldownActive(false);
    m_parts.playback.setCompanionPlayback(m_parts.playback.randomIdleAnimationName(nullptr, false), true, {},
                                          {}, true, 1.0f);
}

void DesktopFigureSettling::applyIdlePlaybackWithHold()
{
    if (const auto idle = m_parts.resolution.idlePlayback(nullptr, true)) {
        m_parts.playback.applyCompanionPlayback(*idle, true);
        holdDesktopForOneShotIdleIfNeeded(*idle);
    } else {
        applyRandomLoopingIdle();
    }
}

void DesktopFigureSettling::restoreDesktopIdlePose(bool clearPresence, bool preferFullBody)
{
    DesktopStageModel& stage = m_parts.stage;
    stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
    const bool landingRecovery = stage.desktopPendingFullBodyIdleRecovery();
    const bool wakeRecovery = stage.desktopPendingWakeFullBodyIdleRecovery();
    if (landingRecovery) {
        stage.setDesktopPendingFullBodyIdleRecovery(false);
        m_lastLandingRecoveryAt = stage.clock().now();
    }
    if (wakeRecovery)
        stage.setDesktopPendingWakeFullBodyIdleRecovery(false);
    const bool fullBody = landingRecovery || wakeRecovery || preferFullBody;
    m_parts.scene.updateState([](CompanionRuntimeState& state) { state.lastEmote = QStringLiteral("idle"); });
    if (clearPresence)
        stage.setDesktopPresenceMessage(std::nullopt);
    if (fullBody) {
        if (const auto name = m_parts.resolution.fullBodyIdleAnimationName()) {
            m_parts.playback.idleMemory().setSpecialIdleCooldownActive(false);
            m_parts.playback.setCompanionPlayback(name, true, {}, {}, true, 1.0f);
            return;
        }
    }
    applyIdlePlaybackWithHold();
}

} // namespace plumora
