#include "PlumoraApp/Social/Emoji/FriendEmojiReceive.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Rendering/Preview/CompanionPreviewAssetLoader.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Social/Emoji/FriendEmojiClipLengths.h"
#include "PlumoraApp/Social/Emoji/FriendEmojiSendMotion.h"
#include "PlumoraApp/Social/Friends/FriendChatSelection.h"
#include "PlumoraApp/Social/Friends/FriendsUserGeneration.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraServices/Backend/PlumoraFriendsServicing.h"

#include <QPointer>

namespace plumora {

namespace {
constexpr double kClaimWaitSeconds = 0.32;
using Style = PlumoraFriendEmojiReceivePresentationStyle;
using ReceivePhase = PlumoraFriendEmojiReceivePhase;
} // namespace

FriendEmojiReceive::FriendEmojiReceive(const Parts& parts, QObject* parent) : QObject(parent), m_parts(parts)
{
}

FriendEmojiReceive::~FriendEmojiReceive()
{
    for (const TaskHandle& task : std::as_const(m_claimTasks))
        task.cancel();
    m_deliveryTask.cancel();
}

FriendEmojiReceiveRules::BlockerFacts FriendEmojiReceive::blockerFacts() const
{
    const OverlayLayerSlots::RootFacts& root = m_parts.overlayRoot.facts();
    return {.deliveryOnScreen = m_active.has_value(),
            .sendMotionActive = m_parts.sendMotion.activeFriendEmojiSendMotion().has_value(),
            .placementIsNotch = !root.placementIsDesktop,
            .placementTransitionRunning = root.placementTransitionPresent,
            .overlayShouldBeVisible = root.overlayShouldBeVisible,
            .screensaverActive = root.screensaverSystemActive,
            .companionSelectorPresented = root.selectorPresented,
            .companionSelectorOverlayPromoted = root.selectorOverlayPromoted,
            .giftDeliveryPresented = root.giftDeliveryPresented,
            .cameraCapturePresented = root.cameraCapturePresented,
            .cameraReviewPresent = root.cameraReviewPresent,
            .cameraRecordingPresent = root.cameraRecordingPresent,
            .desktopDragging = m_parts.stage.desktopIsDragging(),
            .desktopAirborne = m_parts.stage.desktopIsAirborne()};
}

std::optional<QString>
FriendEmojiReceive::friendEmojiReceiveDeliveryBlockerReason(bool includeActiveDelivery) const
{
    return FriendEmojiReceiveRules::blockerReason(blockerFacts(), includeActiveDelivery);
}

bool FriendEmojiReceive::hasHandledFriendEmojiReceiveDeliveryMessage(const QUuid& messageID) const
{
    if (m_handled.contains(messageID))
        return true;
    if (m_active && m_active->request.delivery.messageID == messageID)
        return true;
    if (m_claims.contains(messageID))
        return true;
    for (const PlumoraFriendEmojiReceiveDeliveryRequest& queued : m_pending)
        if (queued.delivery.messageID == messageID)
            return true;
    return false;
}

void FriendEmojiReceive::enqueueFriendEmojiReceiveDelivery(
    const PlumoraFriendEmojiReceiveDeliveryRequest& request)
{
    const QUuid m = request.delivery.messageID;
    if (hasHandledFriendEmojiReceiveDeliveryMessage(m))
        return;
    // A hard-blocked instance bows out without a claim, so another instance may take it.
    if (const auto reason = friendEmojiReceiveDeliveryBlockerReason(true);
        reason && FriendEmojiReceiveRules::isHardBlocker(*reason)) {
        m_handled.insert(m);
        return;
    }
    const PlumoraFriendLiveEmojiClaim claim{
        .friendshipID = request.delivery.friendshipID,
        .messageID = m,
        .claimantSessionID = m_parts.claimantSessionID,
        .priority = m_parts.selection.isFriendChatActivelyVisible(request.friendID) ? 0 : 1};
    m_claims.insert(m, {.request = request, .localClaim = claim, .winningClaim = claim});
    prepareSenderClipLengths(request);
    const quint64 user = m_parts.generation.counter.current();
    m_claimTasks.insert(m, startTask(m_parts.clock, this, QStringLiteral("friendEmojiClaimWait"),
                                     [this, claim, user](TaskContext context) {
                                         return waitForClaims(context, claim, user);
                                     }));
}

QCoro::Task<> FriendEmojiReceive::waitForClaims(TaskContext context, PlumoraFriendLiveEmojiClaim claim,
                                                quint64 user)
{
    QPointer<FriendEmojiReceive> alive(this);
    co_await m_parts.service.publishFriendEmojiDeliveryClaim(context, claim.friendshipID, claim.messageID,
                                                             claim.claimantSessionID, claim.priority);
    // Throws on cancellation: a cancelled wait never finalises.
    co_await context.sleep(seconds(kClaimWaitSeconds));
    if (!alive || !m_parts.generation.counter.isCurrent(user))
        co_return;
    finalizeFriendEmojiReceiveDeliveryClaim(claim.messageID);
}

void FriendEmojiReceive::handleFriendEmojiReceiveDeliveryClaim(const PlumoraFriendLiveEmojiClaim& claim)
{
    const auto open = m_claims.find(claim.messageID);
    if (open == m_claims.end())
        return;
    const PlumoraFriendLiveEmojiClaim& winner = open->winningClaim;
    if (claim.priority > winner.priority)
        return;
    if (claim.priority == winner.priority) {
        const QString theirs = claim.claimantSessionID.toString(QUuid::WithoutBraces).toUpper();
        const QString best = winner.claimantSessionID.toString(QUuid::WithoutBraces).toUpper();
        // The same text is this instance's own echo (or a repeat); only a smaller one wins.
        if (!(theirs < best))
            return;
    }
    open->winningClaim = claim;
}

void FriendEmojiReceive::finalizeFriendEmojiReceiveDeliveryClaim(const QUuid& messageID)
{
    if (const auto task = m_claimTasks.take(messageID); !task.isFinished())
        task.cancel();
    const auto open = m_claims.find(messageID);
    if (open == m_claims.end())
        return;
    const PlumoraFriendEmojiReceiveDeliveryClaimAttempt attempt = *open;
    m_claims.erase(open);
    if (!(attempt.winningClaim == attempt.localClaim)) {
        m_handled.insert(messageID);
        return;
    }
    if (const auto reason = friendEmojiReceiveDeliveryBlockerReason(true);
        reason && FriendEmojiReceiveRules::isHardBlocker(*reason)) {
        m_handled.insert(messageID);
        return;
    }
    m_pending.append(attempt.request);
    beginNextFriendEmojiReceiveDeliveryIfPossible();
}

void FriendEmojiReceive::markFriendEmojiReceiveDeliveriesHandled(
    const QList<PlumoraFriendEmojiReceiveDeliveryRequest>& requests)
{
    for (const PlumoraFriendEmojiReceiveDeliveryRequest& request : requests)
        m_handled.insert(request.delivery.messageID);
}

void FriendEmojiReceive::beginNextFriendEmojiReceiveDeliveryIfPossible()
{
    if (m_active || m_pending.isEmpty())
        return;
    const auto reason = friendEmojiReceiveDeliveryBlockerReason(true);
    if (reason && FriendEmojiReceiveRules::isHardBlocker(*reason)) {
        // A busy desktop drops the whole queue, not only its head.
        markFriendEmojiReceiveDeliveriesHandled(m_pending);
        m_pending.clear();
        return;
    }
    if (reason)
        return;
    startFriendEmojiReceiveDelivery(m_pending.takeFirst());
}

void FriendEmojiReceive::previewFriendEmojiReceive(const PlumoraFriendEmojiReceiveDeliveryRequest& request)
{
    m_pending.append(request);
    prepareSenderClipLengths(request);
    beginNextFriendEmojiReceiveDeliveryIfPossible();
}

std::optional<double> FriendEmojiReceive::clipLength(const CompanionPack& pack, const QString& clip) const
{
    // The live scene measures the companion shown; another one is measured from its skeleton,
    // parsed on a worker while the claims were heard (none until then: the fallback time serves).
    const CompanionPack* selected = m_parts.companionScene.selectedPack();
    const std::shared_ptr<NativeSpineScene> scene = m_parts.companionScene.companionScene();
    if (selected && selected->id() == pack.id() && scene)
        return scene->duration(clip);
    if (!m_parts.clipLengths.isMeasured(pack.id()))
        return std::nullopt;
    return m_parts.clipLengths.clipLength(pack.id(), clip).value_or(0);
}

const CompanionPack*
FriendEmojiReceive::senderPack(const PlumoraFriendEmojiReceiveDeliveryRequest& request) const
{
    for (const CompanionPack& each : m_parts.companionScene.packs())
        if (each.id() == request.delivery.senderCompanionID)
            return &each;
    return nullptr;
}

void FriendEmojiReceive::prepareSenderClipLengths(const PlumoraFriendEmojiReceiveDeliveryRequest& request)
{
    const CompanionPack* pack = senderPack(request);
    const CompanionPack* selected = m_parts.companionScene.selectedPack();
    if (pack && (!selected || selected->id() != pack->id()))
        m_parts.clipLengths.prepare(*pack);
}

PlumoraFriendEmojiReceiveDeliveryState FriendEmojiReceive::makeFriendEmojiReceiveDeliveryState(
    const PlumoraFriendEmojiReceiveDeliveryRequest& request) const
{
    const QString& sender = request.delivery.senderCompanionID;
    const CompanionPack* pack = senderPack(request);
    const FriendEmojiReceiveRules::Presentation look = FriendEmojiReceiveRules::presentation(
        pack, sender, request.delivery.emoji.id,
        [this](const CompanionPack& p, const QString& clip) { return clipLength(p, clip); });
    return {.id = request.id,
            .request = request,
            .phase = look.firstPhase,
            .phaseStartedAt = m_parts.clock.now(),
            .companionPreviewImage = pack ? CompanionPreviewAssetLoader::loadImage(pack) : QImage(),
            .arrivalAnimationName = look.travelAnimationName,
            .presentationAnimationName = look.presentationAnimationName,
            .departureAnimationName = look.travelAnimationName,
            .arrivalDuration = look.travelDuration,
            .presentationDuration = look.presentationDuration,
            .departureDuration = look.travelDuration,
            .presentationStyle = look.style};
}

void FriendEmojiReceive::setActive(std::optional<PlumoraFriendEmojiReceiveDeliveryState> state)
{
    m_active = std::move(state);
    Q_EMIT activeFriendEmojiReceiveDeliveryChanged();
}

void FriendEmojiReceive::startFriendEmojiReceiveDelivery(
    const PlumoraFriendEmojiReceiveDeliveryRequest& request)
{
    const PlumoraFriendEmojiReceiveDeliveryState state = makeFriendEmojiReceiveDeliveryState(request);
    setActive(state);
    m_deliveryTask.cancel();
    const quint64 user = m_parts.generation.counter.current();
    m_deliveryTask =
        startTask(m_parts.clock, this, QStringLiteral("friendEmojiReceiveDelivery"),
                  [this, state, user](TaskContext context) { return runDelivery(context, state, user); });
}

QCoro::Task<> FriendEmojiReceive::runDelivery(TaskContext context,
                                              PlumoraFriendEmojiReceiveDeliveryState state, quint64 user)
{
    QPointer<FriendEmojiReceive> alive(this);
    const auto current = [&] {
        return alive && !context.isCancelled() && m_parts.generation.counter.isCurrent(user);
    };
    if (state.presentationStyle != Style::screenEdgeCourier) {
        co_await context.sleep(nonNegativeSeconds(state.presentationDuration));
        if (current())
            completeActiveFriendEmojiReceiveDelivery(state.id);
        co_return;
    }
    co_await context.sleep(nonNegativeSeconds(state.arrivalDuration));
    if (!current())
        co_return;
    updateActiveFriendEmojiReceiveDeliveryPhase(state.id, ReceivePhase::presenting);
    co_await context.sleep(nonNegativeSeconds(state.presentationDuration));
    if (!current())
        co_return;
    updateActiveFriendEmojiReceiveDeliveryPhase(state.id, ReceivePhase::departing);
    co_await context.sleep(nonNegativeSeconds(state.departureDuration));
    if (current())
        completeActiveFriendEmojiReceiveDelivery(state.id);
}

void FriendEmojiReceive::updateActiveFriendEmojiReceiveDeliveryPhase(const QUuid& id, ReceivePhase phase)
{
    if (!m_active || m_active->id != id)
        return;
    PlumoraFriendEmojiReceiveDeliveryState changed = *m_active;
    changed.phase = phase;
    changed.phaseStartedAt = m_parts.clock.now();
    setActive(std::move(changed));
}

void FriendEmojiReceive::completeActiveFriendEmojiReceiveDelivery(const QUuid& id)
{
    if (!m_active || m_active->id != id)
        return;
    m_handled.insert(m_active->request.delivery.messageID);
    setActive(std::nullopt);
    m_deliveryTask.cancel();
    m_deliveryTask = {};
    beginNextFriendEmojiReceiveDeliveryIfPossible();
}

void FriendEmojiReceive::cancelActiveFriendEmojiReceiveDeliveryForLateBlockerIfNeeded()
{
    if (!m_active)
        return;
    const auto reason = friendEmojiReceiveDeliveryBlockerReason(false);
    if (!reason || !FriendEmojiReceiveRules::withdrawsShownDelivery(*reason))
        return;
    m_handled.insert(m_active->request.delivery.messageID);
    setActive(std::nullopt);
    m_deliveryTask.cancel();
    m_deliveryTask = {};
    beginNextFriendEmojiReceiveDeliveryIfPossible();
}

void FriendEmojiReceive::reset()
{
    for (const TaskHandle& task : std::as_const(m_claimTasks))
        task.cancel();
    m_claimTasks.clear();
    m_deliveryTask.cancel();
    m_deliveryTask = {};
    m_claims.clear();
    m_pending.clear();
    m_handled.clear();
    if (m_active)
        setActive(std::nullopt);
}

} // namespace plumora
