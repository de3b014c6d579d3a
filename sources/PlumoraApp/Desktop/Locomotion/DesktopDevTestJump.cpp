#include "PlumoraApp/Desktop/Locomotion/DesktopDevTestJump.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionConversationComposite.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionRequestPorts.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"

#include <algorithm>

namespace plumora {

DesktopDevTestJump::DesktopDevTestJump(Parts parts, QObject* parent) : QObject(parent), m_parts(parts) {}

DesktopDevTestJump::~DesktopDevTestJump()
{
    m_devJumpLoopTask.cancel();
    m_devSyntheticLedgeParkTask.cancel();
}

double DesktopDevTestJump::syntheticLedgeLift(double stageHeight)
{
    return std::clamp(stageHeight * syntheticLedgeShare, syntheticLedgeLowest, syntheticLedgeHighest);
}

bool DesktopDevTestJump::onDesktop() const
{
    return m_parts.scene.activePlacement() == CompanionPlacement::desktop;
}

bool DesktopDevTestJump::companionIsFree() const
{
    return onDesktop() && !m_parts.stage.desktopIsDragging() && !m_parts.stage.desktopIsAirborne();
}

QString DesktopDevTestJump::companionName() const
{
    return m_parts.chat.companionName();
}

void DesktopDevTestJump::refreshConversationComposite()
{
    m_parts.conversationComposite.refreshConversationCompositeForBaseChangeIfActive();
}

void DesktopDevTestJump::devTriggerJump()
{
    if (!onDesktop()) {
        m_parts.status.setStatusMessage(
            QStringLiteral("Move %1 to the desktop to test the jump").arg(companionName()));
        return;
    }
    startTask(m_parts.clock, this, QStringLiteral("devTestJump"),
              [this](TaskContext context) { return devPerformJumpToggle(context); });
}

QCoro::Task<> DesktopDevTestJump::devPerformJumpToggle(TaskContext context)
{
    DesktopStageModel& stage = m_parts.stage;
    DesktopLocomotionController& locomotion = m_parts.locomotion;
    if (!companionIsFree())
        co_return;
    co_await m_parts.autonomy.windDownDesktopRestingPoseForCompanionSwapIfNeeded(context);
    if (!companionIsFree())
        co_return;

    m_devSyntheticLedgeParkTask.cancel();
    m_devSyntheticLedgeParkTask = {};

    m_jumpLab.syncToPack(m_parts.scene.selectedPack());
    const DesktopJumpLabValues tuning = m_jumpLab.values();
    const std::optional<CompanionJumpVariantManifest> variant = locomotion.ledgeHop().weightedJumpVariant();

    // The stage ticks every frame by itself while the figure is airborne or lifted, so the hop
    // needs nothing more to be drawn smoothly.
    const std::uint64_t sequenceID = stage.beginDesktopMotionSequence();
    locomotion.holdDesktopPosition();
    if (stage.desktopPresenceMessage())
        stage.setDesktopPresenceMessage(std::nullopt);
    m_parts.scene.updateState([](CompanionRuntimeState& state) { state.lastEmote = QStringLiteral("jump"); });

    const double progress = locomotion.currentDesktopProgress(m_parts.clock.now());
    if (stage.desktopCompanionLift() > raisedLiftThreshold) {
        co_await locomotion.ledgeHop().performDockPlatformHop(context, sequenceID, progress, 0, variant,
                                                              tuning);
        if (stage.desktopMotionSequenceID() == sequenceID) {
            locomotion.restoreDesktopIdlePose(true, false);
            refreshConversationComposite();
        }
        co_return;
    }

    // The floor here is the work area's bottom with nothing raised to stand on, so the hop goes up
    // onto a ledge of its own.
    const double stageHeight = locomotion.metrics().desktopStageMetrics().stageSize.height();
    co_await locomotion.ledgeHop().performDockPlatformHop(context, sequenceID, progress,
                                                          syntheticLedgeLift(stageHeight), variant, tuning);
    if (stage.desktopMotionSequenceID() != sequenceID) {
        locomotion.resetDesktopMotionState();
        co_return;
    }
    beginDevSyntheticLedgeParkHold();
    m_parts.status.setStatusMessage(
        QStringLiteral("%1 hopped up (no dock detected — synthetic ledge). Press again to come down.")
            .arg(companionName()));
}

void DesktopDevTestJump::setDevJumpLoopEnabled(bool enabled)
{
    m_devJumpLoopTask.cancel();
    m_devJumpLoopTask = {};
    m_jumpLab.setLooping(enabled);
    if (enabled) {
        m_devJumpLoopTask = startTask(m_parts.clock, this, QStringLiteral("devJumpLoop"),
                                      [this](TaskContext context) { return runJumpLoop(context); });
    }
}

QCoro::Task<> DesktopDevTestJump::runJumpLoop(TaskContext context)
{
    while (!context.isCancelled()) {
        const bool menuOpen = m_parts.autonomy.menuPresented();
        if (!onDesktop() || !menuOpen) {
            m_jumpLab.setLooping(false);
            co_return;
        }
        if (!m_parts.stage.desktopIsDragging() && !m_parts.stage.desktopIsAirborne()) {
            // The toggle runs as its own task: stopping the loop ends the wait, never a hop in
            // the air.
            const TaskHandle toggle =
                startTask(m_parts.clock, this, QStringLiteral("devTestJump"),
                          [this](TaskContext toggleContext) { return devPerformJumpToggle(toggleContext); });
            co_await context.join(toggle);
        }
        co_await context.sleepTolerant(seconds(loopPauseSeconds));
    }
}

void DesktopDevTestJump::beginDevSyntheticLedgeParkHold()
{
    m_devSyntheticLedgeParkTask.cancel();
    m_devSyntheticLedgeParkTask =
        startTask(m_parts.clock, this, QStringLiteral("devLedgeParkHold"),
                  [this](TaskContext context) { return runLedgeParkHold(context); });
}

QCoro::Task<> DesktopDevTestJump::runLedgeParkHold(TaskContext context)
{
    DesktopStageModel& stage = m_parts.stage;
    const QDateTime deadline = m_parts.clock.now().addMSecs(qint64(parkHoldSpanSeconds * 1000));
    while (!context.isCancelled() && m_parts.clock.now() < deadline && onDesktop() &&
           stage.desktopCompanionLift() > raisedLiftThreshold) {
        if (!stage.desktopIsDragging() && !stage.desktopIsAirborne()) {
            const QDateTime lead = m_parts.clock.now().addMSecs(qint64(parkHoldLeadSeconds * 1000));
            const std::optional<QDateTime>& hold = stage.desktopInteractionHoldUntil();
            if (!hold || *hold < lead)
                stage.setDesktopInteractionHoldUntil(lead);
        }
        co_await context.sleepTolerant(seconds(parkHoldStepSeconds));
    }
}

} // namespace plumora
