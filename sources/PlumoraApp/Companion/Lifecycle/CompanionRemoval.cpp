#include "PlumoraApp/Companion/Lifecycle/CompanionRemoval.h"

#include "PlumoraApp/Account/AccountTaskRun.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionActivation.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionOffstageRun.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionSwapChoreography.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Responses/DesktopLandingController.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/NotchStageFacts.h"
#include "PlumoraApp/Settings/CompanionStatsModel.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <qcoro/qcorosignal.h>

#include <algorithm>

namespace plumora {

CompanionRemoval::CompanionRemoval(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_removal(parts.clock, this, QStringLiteral("companion removal"))
{
}

CompanionRemoval::~CompanionRemoval() = default;

QCoro::Task<> CompanionRemoval::removeActiveCompanionForSignedOutSession(bool animated)
{
    // The steps run as this part's own task, so their waits are on the clock and end with it.
    auto done = std::make_shared<bool>(false);
    m_removal.start(
        [this, animated, done](TaskContext context) { return remove(std::move(context), animated, done); });
    while (!*done)
        co_await qCoro(this, &CompanionRemoval::removalFinished);
}

void CompanionRemoval::dismissCompanionSelector()
{
    m_parts.activation.dismissCompanionSelector();
}

void CompanionRemoval::loadCompanionForSignedInUser()
{
    m_parts.selection.loadPreferredCompanionForAuthenticatedSessionIfNeeded();
}

std::optional<QString> CompanionRemoval::selectedPackID() const
{
    const CompanionPack* pack = m_parts.scene.selectedPack();
    return pack ? std::optional<QString>(pack->id()) : std::nullopt;
}

QCoro::Task<> CompanionRemoval::loadCompanionStats(std::function<bool()> isCurrent)
{
    CompanionStatsModel* stats = &m_parts.stats;
    // The profile load waits for the counts; the load is the stats part's task, so the part's
    // destruction ends it.
    co_await awaitOwnedTask(m_parts.clock, stats, QStringLiteral("companion stats load"),
                            [stats, isCurrent = std::move(isCurrent)](TaskContext context) {
                                return stats->loadCompanionStats(std::move(context), isCurrent);
                            });
}

void CompanionRemoval::resetCompanionStatsForGuest()
{
    m_parts.stats.resetCompanionStatsForGuest();
}

QCoro::Task<> CompanionRemoval::remove(TaskContext context, bool animated, std::shared_ptr<bool> done)
{
    struct FinishOnExit
    {
        CompanionRemoval* self;
        std::shared_ptr<bool> done;
        ~FinishOnExit()
        {
            *done = true;
            Q_EMIT self->removalFinished();
        }
    } finish{this, std::move(done)};

    m_parts.swap.cancelCompanionSwap();
    m_parts.placement.setCompanionActivationBanner(std::nullopt);
    m_parts.chatSteps.dismissDesktopActionMenu(false);
    m_parts.activation.dismissCompanionSelectorImmediately();
    clearDesktopChat();
    co_await m_parts.camera.closeDesktopCameraForCompanionRemoval();
    co_await m_parts.chatSteps.cancelPendingMemoryWrites();

    m_parts.stage.clearCursorAttention();
    m_parts.landing.cancelDesktopPhysics();

    if (animated && m_parts.scene.selectedPack() && !m_parts.placement.placementTransition())
        co_await takeCompanionOffStage(context);
    clearCompanion();
}

void CompanionRemoval::clearDesktopChat()
{
    m_parts.chat.setDesktopChatExpanded(false);
    clearConversation(m_parts.chatSteps, m_parts.chat, m_parts.stage);
}

void CompanionRemoval::clearConversation(AccountChatStepsRelay& history, DesktopChatModel& chat,
                                         DesktopStageModel& stage)
{
    if (history.joined()) {
        history.clearDesktopChatForSignOut();
        history.clearDesktopPresenceMessage();
        return;
    }
    chat.setDesktopChatDraft(QString());
    chat.clearDesktopChatAttachments();
    chat.clearDesktopReplyPreview(false);
    chat.setDesktopChatBubbles({});
    stage.setDesktopPresenceMessage(std::nullopt);
}

QCoro::Task<> CompanionRemoval::takeCompanionOffStage(TaskContext context)
{
    if (m_parts.scene.activePlacement() == CompanionPlacement::desktop) {
        co_await runActiveDesktopCompanionOffscreenForSignOut(context);
        co_return;
    }
    CompanionNotchPresence& presence = m_parts.notchPresence;
    const CompanionNotchPresenceState before = presence.notchPresenceState();
    presence.setNotchPresence(CompanionNotchPresenceState::crown, std::nullopt, true, true, true);
    co_await waitForNotchCompanionRetreat(context, before);
}

QCoro::Task<> CompanionRemoval::runActiveDesktopCompanionOffscreenForSignOut(TaskContext context)
{
    DesktopStageModel& stage = m_parts.stage;
    const double progress = stage.currentDesktopProgress(m_parts.clock.now());
    const CompanionOffstageRun::Exit exit = CompanionOffstageRun::exitFor(progress);
    const double target = exit.targetProgress();
    const auto variants = m_parts.resolution.movementVariants(DesktopTravelPace::run);
    const std::optional<double> speed =
        variants.empty() ? std::nullopt : std::optional<double>(variants.front().speed);
    const std::optional<QString> animation =
        variants.empty() ? std::nullopt : std::optional<QString>(variants.front().animation);

    stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
    const double duration = CompanionOffstageRun::runSeconds(progress, target, speed);
    stage.setDesktopInteractionHoldUntil(
        m_parts.clock.now().addMSecs(qint64((runHoldMarginSeconds + duration) * 1000.0)));
    stage.setDesktopCompanionFacing(exit.exitFacing());
    CompanionSwapStage& walks = m_parts.walks;
    walks.beginWalk(DesktopTravelPlan{target, DesktopTravelPace::run, duration, animation});
    const bool cut =
        co_await context.sleepTolerant(seconds(duration + CompanionOffstageRun::settleMarginSeconds));
    if (cut || context.isCancelled()) {
        walks.completeWalk(stage.currentDesktopProgress(m_parts.clock.now()));
        co_return;
    }
    walks.completeWalk(target);
    stage.setDesktopPresenceMessage(std::nullopt);
    m_parts.chat.clearDesktopReplyPreview(false);
}

QCoro::Task<> CompanionRemoval::waitForNotchCompanionRetreat(TaskContext context,
                                                             CompanionNotchPresenceState from)
{
    if (from == CompanionNotchPresenceState::crown)
        co_return;
    const NotchCompanionFraming framing = NotchCompanionFramingPolicy::framing(m_parts.scene.selectedPack());
    const NotchCompanionShoulderPathProfile& profile = from == CompanionNotchPresenceState::peek
                                                           ? framing.motionProfile.peek
                                                           : framing.motionProfile.speaking;
    const double wait = std::max(profile.horizontalRevealUpper, profile.riseRevealUpper);
    if (wait > 0)
        co_await context.sleepTolerant(seconds(wait));
}

void CompanionRemoval::clearCompanion()
{
    m_parts.selection.setSelectedPack(std::nullopt, std::nullopt, true);
    DesktopStageModel& stage = m_parts.stage;
    stage.setDesktopActionMenuVisible(false);
    m_parts.chat.setDesktopChatExpanded(false);
    stage.setDesktopIsWalking(false);
    stage.setDesktopIsTurning(false);
    stage.setDesktopIsDragging(false);
    stage.setDesktopIsAirborne(false);
    stage.setDesktopCompanionLift(0);
    m_parts.scene.updateState(
        [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::desktop; });
    m_parts.defaults.setString(QString::fromLatin1(PlacementModel::activePlacementKey),
                               rawValue(CompanionPlacement::desktop));
    m_parts.stage.overlayHost().rebuildOverlay();
}

} // namespace plumora
