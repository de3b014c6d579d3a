#include "PlumoraApp/Social/Gifts/FriendGiftDeliveryFlow.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Progression/PlumoraMissionEvent.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/Progression/Sync/ProgressionSync.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/InventoryFeeding.h"
#include "PlumoraApp/Shop/ShopStateLoader.h"
#include "PlumoraApp/Shop/ShopWalletLoader.h"
#include "PlumoraApp/Social/Friends/FriendChoreographyWindDown.h"
#include "PlumoraApp/Social/Friends/FriendErrorStatus.h"
#include "PlumoraApp/Social/Friends/FriendsUserGeneration.h"
#include "PlumoraApp/Social/Gifts/FriendGiftAccessoryRewardPicker.h"
#include "PlumoraApp/Social/Gifts/FriendGiftCourierScenes.h"
#include "PlumoraApp/Social/Gifts/FriendGiftDeliveryRules.h"
#include "PlumoraApp/Social/Gifts/FriendGiftQueue.h"
#include "PlumoraApp/Social/Gifts/FriendGiftReceiverChoreography.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCore/Behavior/CompanionContextHeuristics.h"
#include "PlumoraPlatformKit/Accessibility/AccessibilitySettings.h"
#include "PlumoraServices/Backend/PlumoraFriendsServicing.h"
#include "PlumoraServices/ErrorReporting/SentryService.h"

#include <QPointer>

#include <algorithm>

namespace plumora {

namespace {

using Phase = PlumoraFriendGiftDeliveryPhase;
constexpr double kDefaultDeliveringWait = 3.8;

} // namespace

FriendGiftDeliveryFlow::FriendGiftDeliveryFlow(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_deliveryTask(parts.clock, this, QStringLiteral("friendGiftDelivery"))
{
}

FriendGiftDeliveryFlow::~FriendGiftDeliveryFlow()
{
    for (const TaskHandle& task : m_mutations)
        task.cancel();
}

void FriendGiftDeliveryFlow::setActive(std::optional<PlumoraFriendGiftDeliveryState> state)
{
    m_active = std::move(state);
    Q_EMIT activeFriendGiftDeliveryChanged();
}

void FriendGiftDeliveryFlow::startMutation(TaskBody body)
{
    // A new action never cancels the one before it; each checks the gift shown when it answers.
    m_mutations.removeIf([](const TaskHandle& held) { return held.isFinished(); });
    TaskHandle task = startTask(m_parts.clock, this, QStringLiteral("friendGiftAction"), std::move(body));
    if (task.isRunning())
        m_mutations.append(std::move(task));
}

void FriendGiftDeliveryFlow::reportFailure(const QString& message)
{
    if (m_parts.errorReporting)
        m_parts.errorReporting->report(PlumoraDiagnosticsLogLevel::error, QStringLiteral("gifts"), message,
                                       std::nullopt);
    if (m_parts.diagnostics)
        m_parts.diagnostics->record(PlumoraDiagnosticsLogLevel::error, QStringLiteral("gifts"), message,
                                    DiagnosticsMetadata{});
}

const CompanionPack* FriendGiftDeliveryFlow::pack(const QString& packID) const
{
    // A pack ID from the backend only selects among the installed packs; it never names a path.
    for (const CompanionPack& candidate : m_parts.companionScene.packs())
        if (candidate.id() == packID)
            return &candidate;
    return nullptr;
}

std::optional<QString> FriendGiftDeliveryFlow::pendingFriendGiftDeliveryDeferralReason() const
{
    const OverlayLayerSlots::RootFacts& facts = m_parts.overlayRoot.facts();
    return FriendGiftDeliveryRules::deferralReason(
        {.authenticated = m_parts.access.isAuthenticated(),
         .companionInNotch = m_parts.companionScene.activePlacement() == CompanionPlacement::notch,
         .placementTransition = m_parts.placement.placementTransition().has_value(),
         .overlayShouldBeVisible = facts.overlayShouldBeVisible,
         .screensaverActive = facts.screensaverSystemActive,
         .cameraCapturePresented = facts.cameraCapturePresented,
         .cameraReviewPresent = facts.cameraReviewPresent,
         .cameraRecordingPresent = facts.cameraRecordingPresent,
         .windDownReason = m_parts.windDown.friendChoreographyActivityWindDownReason(),
         .inMeeting = inMeeting()});
}

bool FriendGiftDeliveryFlow::inMeeting() const
{
    const std::optional<ContextSnapshot>& snapshot = m_parts.context.latestBrowserAwarenessRawSnapshot();
    return snapshot && !CompanionContextHeuristics::isOwnProgram(*snapshot, m_parts.ownApplicationID) &&
           CompanionContextHeuristics::category(*snapshot) == CompanionContextCategory::meeting;
}

std::optional<PlumoraFriendGiftAccessoryReward>
FriendGiftDeliveryFlow::randomFriendGiftAccessoryReward(const PlumoraFriendGift& gift) const
{
    const CompanionPack* selected = m_parts.companionScene.selectedPack();
    if (!selected)
        return std::nullopt;
    const auto& catalogs = m_parts.companionScene.accessoryCatalogsByPackID();
    const auto found = catalogs.find(selected->id());
    return FriendGiftAccessoryRewardPicker::randomFriendGiftAccessoryReward(
        gift.id, selected->id(), found == catalogs.end() ? nullptr : &found->second);
}

PlumoraFriendGiftDeliveryState
FriendGiftDeliveryFlow::makeFriendGiftDeliveryState(const PlumoraFriendGift& gift, Phase phase) const
{
    const CompanionPack* sender = pack(gift.senderCompanionID);
    const FriendGiftDeliveryMotionPlan motion = FriendGiftDeliveryMotion::plan(
        sender && sender->animations() ? &*sender->animations() : nullptr, std::nullopt,
        m_parts.courierScenes.clipLength(gift.senderCompanionID));
    const CompanionPack* receiver = m_parts.companionScene.selectedPack();
    const std::shared_ptr<NativeSpineScene> scene = m_parts.companionScene.companionScene();
    const FriendGiftClipLength receiverLength =
        scene ? FriendGiftClipLength(
                    [scene](const QString& name) -> std::optional<double> { return scene->duration(name); })
              : FriendGiftClipLength();
    const QStringList sceneNames = scene ? scene->runtimeAnimationNames() : QStringList();
    const FriendGiftReceiverAnimationNames names = FriendGiftDeliveryMotion::receiverAnimationNames(
        receiver && receiver->animations() ? &*receiver->animations() : nullptr,
        receiver && receiver->manifest().expressions ? &*receiver->manifest().expressions : nullptr,
        sceneNames, m_parts.random);

    PlumoraFriendGiftDeliveryState state;
    state.gift = gift;
    state.phase = phase;
    state.phaseStartedAt = m_parts.clock.now();
    state.carryingAnimationName = motion.carryingAnimationName;
    state.dropAnimationName = motion.dropAnimationName;
    state.exitAnimationName = motion.exitAnimationName;
    state.receiverReceivingAnimationName = names.receiving;
    state.receiverCelebrationAnimationName = names.celebration;
    state.receiverCelebrationDuration =
        FriendGiftDeliveryMotion::celebrationDuration(names.celebration, receiverLength);
    state.receiverIdleAnimationName = names.idle;
    // A wave, else a happy clip, greets the courier; not while motion is to be reduced.
    if (!m_parts.accessibility || !m_parts.accessibility->reduceMotion()) {
        static const CompanionAnimationSemanticRoleGroups greeting{{CompanionAnimationSemanticRole::wave},
                                                                   {CompanionAnimationSemanticRole::happy}};
        state.receiverWaveAnimationName = m_parts.animationResolution.fullBodySemanticAnimationName(
            greeting, std::nullopt, CompanionAnimationSemanticRoleSet{});
        state.receiverWaveDuration =
            FriendGiftDeliveryMotion::celebrationDuration(state.receiverWaveAnimationName, receiverLength);
    }
    state.travelPace = motion.travelPace;
    state.travelAuthoredSpeed = motion.travelAuthoredSpeed;
    state.enterDuration = motion.enterDuration;
    state.dropDuration = std::max(
        motion.dropDuration, FriendGiftDeliveryMotion::receivingDuration(names.receiving, receiverLength));
    state.exitDuration = motion.exitDuration;
    state.deliveryDuration = state.enterDuration + state.dropDuration + state.exitDuration;
    if (gift.inventoryGrantedAt)
        state.rewardAccessory = randomFriendGiftAccessoryReward(gift);
    return state;
}

double FriendGiftDeliveryFlow::remainingFriendGiftSenderExitDuration(
    const PlumoraFriendGiftDeliveryState& state) const
{
    if (state.phase != Phase::delivering)
        return 0;
    const double elapsed = std::max(0.0, double(state.phaseStartedAt.msecsTo(m_parts.clock.now())) / 1000.0);
    return std::max(0.0, state.deliveryDuration - elapsed);
}

void FriendGiftDeliveryFlow::settleFriendGiftReceiverOnDock()
{
    if (m_parts.receiver)
        m_parts.receiver->settleFriendGiftReceiverOnDock();
}

void FriendGiftDeliveryFlow::resumePendingFriendGiftDeliveryIfPossible()
{
    if (m_active)
        return;
    if (const std::optional<QString> reason = pendingFriendGiftDeliveryDeferralReason()) {
        if (*reason == u"activity-wind-down" && m_parts.queue.hasUnrevealedGift())
            m_parts.windDown.beginFriendChoreographyActivityWindDownIfNeeded();
        return;
    }
    const auto& queue = m_parts.queue.pendingFriendGifts();
    const auto next = std::find_if(queue.begin(), queue.end(),
                                   [](const PlumoraFriendGift& gift) { return !gift.revealedAt; });
    if (next == queue.end())
        return;
    const Phase phase = friendGiftResumePhase(*next);
    PlumoraFriendGiftDeliveryState state = makeFriendGiftDeliveryState(*next, phase);
    if (phase == Phase::delivering) {
        // The courier's skeleton loads first; a second try meanwhile waits for that one.
        if (m_resumingAccepted)
            return;
        m_resumingAccepted = true;
        const quint64 user = m_parts.generation.counter.current();
        m_deliveryTask.start([this, state, user](TaskContext context) {
            return resumeAccepted(std::move(context), state, user);
        });
        return;
    }
    const bool granted = state.gift.inventoryGrantedAt.has_value();
    setActive(std::move(state));
    // The server granted the food before the reveal ended here: bring it to this machine.
    if (granted)
        m_parts.progressionSync.synchronizeV1ProgressionStateForCurrentProfile();
}

QCoro::Task<> FriendGiftDeliveryFlow::resumeAccepted(TaskContext context,
                                                     PlumoraFriendGiftDeliveryState state, quint64 user)
{
    QPointer<FriendGiftDeliveryFlow> alive(this);
    std::shared_ptr<NativeSpineScene> scene =
        co_await prepareCourierAndReceiver(context, state.gift.senderCompanionID);
    if (!alive)
        co_return;
    m_resumingAccepted = false;
    if (context.isCancelled() || !m_parts.generation.counter.isCurrent(user))
        co_return;
    applyCourierScene(state, std::move(scene));
    presentResumedDelivery(std::move(state));
}

QCoro::Task<std::shared_ptr<NativeSpineScene>>
FriendGiftDeliveryFlow::prepareCourierAndReceiver(TaskContext context, QString packID)
{
    QPointer<FriendGiftDeliveryFlow> alive(this);
    QCoro::Task<std::shared_ptr<NativeSpineScene>> loading = m_parts.courierScenes.load(context, packID);
    if (m_parts.receiver)
        co_await m_parts.receiver->prepareFriendGiftReceiverForDelivery(context, packID);
    std::shared_ptr<NativeSpineScene> scene = co_await std::move(loading);
    co_return alive ? scene : std::shared_ptr<NativeSpineScene>();
}

void FriendGiftDeliveryFlow::applyCourierScene(PlumoraFriendGiftDeliveryState& state,
                                               std::shared_ptr<NativeSpineScene> scene) const
{
    if (!scene)
        return;
    scene->applyEquippedAccessorySkins(state.accessorySkinReferences, state.suppressedSpineSlotNames);
    const CompanionPack* sender = pack(state.gift.senderCompanionID);
    const FriendGiftDeliveryMotionPlan motion = FriendGiftDeliveryMotion::plan(
        sender && sender->animations() ? &*sender->animations() : nullptr, std::nullopt,
        [scene](const QString& name) -> std::optional<double> { return scene->duration(name); });
    const std::shared_ptr<NativeSpineScene> receiverScene = m_parts.companionScene.companionScene();
    const FriendGiftClipLength receiverLength =
        receiverScene ? FriendGiftClipLength([receiverScene](const QString& name) -> std::optional<double> {
            return receiverScene->duration(name);
        })
                      : FriendGiftClipLength();
    state.dropDuration = std::max(
        motion.dropDuration,
        FriendGiftDeliveryMotion::receivingDuration(state.receiverReceivingAnimationName, receiverLength));
    state.deliveryDuration = state.enterDuration + state.dropDuration + state.exitDuration;
    state.companionScene = std::move(scene);
}

void FriendGiftDeliveryFlow::presentResumedDelivery(PlumoraFriendGiftDeliveryState state)
{
    const auto& queue = m_parts.queue.pendingFriendGifts();
    const bool stillQueued = std::any_of(queue.begin(), queue.end(), [&](const PlumoraFriendGift& gift) {
        return gift.id == state.gift.id && !gift.revealedAt;
    });
    if (m_active || pendingFriendGiftDeliveryDeferralReason() || !stillQueued)
        return;
    state.phaseStartedAt = m_parts.clock.now();
    const QUuid giftID = state.gift.id;
    setActive(std::move(state));
    beginFriendGiftDeliveryAnimation(giftID);
}

void FriendGiftDeliveryFlow::applyPendingFriendGiftSnapshot(const std::vector<PlumoraFriendGift>& gifts)
{
    m_parts.queue.setPendingFriendGifts(gifts);
    const auto& queue = m_parts.queue.pendingFriendGifts();
    if (m_active) {
        FriendGiftSnapshotOutcome outcome =
            FriendGiftDeliveryRules::reconcile(*m_active, queue, m_parts.clock.now());
        if (outcome.keepInQueue) {
            m_parts.queue.replacePendingFriendGift(outcome.shown->gift);
        } else {
            const std::optional<QUuid> giftID =
                outcome.shown ? std::optional(outcome.shown->gift.id) : std::nullopt;
            setActive(std::move(outcome.shown));
            if (outcome.startCourier)
                beginFriendGiftDeliveryAnimation(*giftID);
        }
    } else if (queue.empty()) {
        setActive(std::nullopt);
    }
    if (std::any_of(queue.begin(), queue.end(),
                    [](const PlumoraFriendGift& gift) { return gift.inventoryGrantedAt.has_value(); }))
        m_parts.progressionSync.synchronizeV1ProgressionStateForCurrentProfile();
    resumePendingFriendGiftDeliveryIfPossible();
}

void FriendGiftDeliveryFlow::acceptActiveFriendGift()
{
    if (!m_active || m_active->phase != Phase::notification || m_active->acceptPending)
        return;
    PlumoraFriendGiftDeliveryState copy = *m_active;
    copy.acceptPending = true;
    setActive(copy);
    const quint64 user = m_parts.generation.counter.current();
    startMutation([this, copy, user](TaskContext context) { return accept(context, copy, user); });
}

QCoro::Task<> FriendGiftDeliveryFlow::accept(TaskContext context, PlumoraFriendGiftDeliveryState copy,
                                             quint64 user)
{
    QPointer<FriendGiftDeliveryFlow> alive(this);
    PlumoraFriendGiftActionResult result;
    std::exception_ptr failure;
    try {
        result = co_await m_parts.service.acceptFriendGift(context, copy.gift.id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive || !m_parts.generation.counter.isCurrent(user))
        co_return;
    if (failure) {
        if (isTaskCancellation(failure) || !isActiveGift(copy.gift.id))
            co_return;
        PlumoraFriendGiftDeliveryState state = *m_active;
        state.acceptPending = false;
        setActive(std::move(state));
        reportFailure(QStringLiteral("friend_gift_accept_failed"));
        m_parts.status.setStatusMessage(friendErrorStatus(failure, QStringLiteral("Accept gift")));
        co_return;
    }
    if (!isActiveGift(copy.gift.id))
        co_return;
    PlumoraFriendGiftDeliveryState state = *m_active;
    state.gift = result.gift;
    setActive(state);
    // The card stays, busy, while the courier's skeleton loads off the main thread.
    std::shared_ptr<NativeSpineScene> scene =
        co_await prepareCourierAndReceiver(context, result.gift.senderCompanionID);
    if (!alive || !m_parts.generation.counter.isCurrent(user))
        co_return;
    if (!isActiveGift(copy.gift.id) || m_active->phase != Phase::notification)
        co_return;
    state = *m_active;
    applyCourierScene(state, std::move(scene));
    state.phase = Phase::delivering;
    state.phaseStartedAt = m_parts.clock.now();
    state.acceptPending = false;
    setActive(std::move(state));
    m_parts.queue.replacePendingFriendGift(result.gift);
    if (result.gift.inventoryGrantedAt)
        m_parts.progressionSync.synchronizeV1ProgressionStateForCurrentProfile();
    m_parts.status.setStatusMessage(QStringLiteral("Accepted ") + result.gift.senderDisplayName +
                                    QStringLiteral("'s gift"));
    beginFriendGiftDeliveryAnimation(result.gift.id);
}

void FriendGiftDeliveryFlow::beginFriendGiftDeliveryAnimation(const QUuid& giftID)
{
    double wait = kDefaultDeliveringWait;
    if (m_active) {
        const double elapsed =
            std::max(0.0, double(m_active->phaseStartedAt.msecsTo(m_parts.clock.now())) / 1000.0);
        wait = std::max(0.0, m_active->enterDuration + m_active->dropDuration - elapsed);
    }
    m_deliveryTask.start(
        [this, giftID, wait](TaskContext context) { return deliveringTimer(context, giftID, wait); });
}

QCoro::Task<> FriendGiftDeliveryFlow::deliveringTimer(TaskContext context, QUuid giftID, double wait)
{
    QPointer<FriendGiftDeliveryFlow> alive(this);
    co_await context.sleep(seconds(wait));
    if (!alive || !isActiveGift(giftID) || m_active->phase != Phase::delivering)
        co_return;
    // A box already being opened (an early open) is never opened a second time.
    if (m_active->boxOpenPending)
        co_return;
    PlumoraFriendGiftDeliveryState state = *m_active;
    if (m_parts.settings.featureFlags().rewardRevealV2 == PlumoraFeatureAvailability::enabled) {
        state.phase = Phase::boxReady;
        state.phaseStartedAt = m_parts.clock.now();
        // The courier has handed the box over: it walks off now rather than vanish beside it.
        state.senderExitStartedAt = state.phaseStartedAt;
        state.senderExitDuration = state.exitDuration;
        setActive(std::move(state));
        co_return;
    }
    openActiveFriendGiftBox();
}

void FriendGiftDeliveryFlow::updatePresentedFriendGiftDeliveryTravelDurations(const QUuid& giftID,
                                                                              double enterDuration,
                                                                              double exitDuration)
{
    if (!isActiveGift(giftID) || m_active->phase != Phase::delivering)
        return;
    std::optional<PlumoraFriendGiftDeliveryState> timed =
        withMeasuredTravel(*m_active, enterDuration, exitDuration);
    if (!timed)
        return;
    setActive(std::move(*timed));
    beginFriendGiftDeliveryAnimation(giftID);
}

void FriendGiftDeliveryFlow::refreshPendingFriendGifts()
{
    if (m_parts.access.isAuthenticated()) {
        m_parts.queue.restartFriendGiftPolling();
        m_parts.queue.fetchPendingFriendGiftsSnapshot();
        return;
    }
    m_parts.queue.stop();
    if (m_active || m_deliveryTask.isRunning())
        reset();
}

void FriendGiftDeliveryFlow::reset()
{
    m_deliveryTask.cancel();
    m_parts.courierScenes.cancelLoads();
    m_resumingAccepted = false;
    for (const TaskHandle& task : m_mutations)
        task.cancel();
    m_mutations.clear();
    if (m_active)
        setActive(std::nullopt);
}

} // namespace plumora
