#include "PlumoraApp/Social/Gifts/FriendGiftDeliveryFlow.h"

#include "PlumoraApp/Progression/PlumoraMissionEvent.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/Progression/Sync/ProgressionSync.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/InventoryFeeding.h"
#include "PlumoraApp/Shop/ShopStateLoader.h"
#include "PlumoraApp/Shop/ShopWalletLoader.h"
#include "PlumoraApp/Social/Friends/FriendErrorStatus.h"
#include "PlumoraApp/Social/Friends/FriendsUserGeneration.h"
#include "PlumoraApp/Social/Gifts/FriendGiftQueue.h"
#include "PlumoraApp/Social/Gifts/FriendGiftReceiverChoreography.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraServices/Backend/PlumoraFriendsServicing.h"

#include <QPointer>

// Opening a delivered gift's box and finishing its reveal.
namespace plumora {

namespace {

using Phase = PlumoraFriendGiftDeliveryPhase;

} // namespace

FriendGiftOpenResolutionError::FriendGiftOpenResolutionError(PlumoraInventoryFood food)
    : food(food), m_description((QStringLiteral("Couldn't confirm ") + InventoryFeeding::displayName(food) +
                                 QStringLiteral(" reached your inventory. Try opening the gift again."))
                                    .toUtf8())
{
}

PlumoraFriendGiftActionResult
FriendGiftDeliveryFlow::resolveOpenedFriendGiftResult(PlumoraFriendGiftActionResult result,
                                                      const QDateTime& now)
{
    if (result.gift.inventoryGrantedAt)
        return result;
    if (!result.inventoryGranted)
        throw FriendGiftOpenResolutionError(result.gift.rewardFood);
    result.gift.inventoryGrantedAt = now;
    result.inventoryGranted = true;
    return result;
}

void FriendGiftDeliveryFlow::openActiveFriendGiftBox()
{
    if (!m_active || (m_active->phase != Phase::boxReady && m_active->phase != Phase::delivering))
        return;
    // One open at a time: a second one's "already granted" answer would overwrite the outcome.
    if (m_active->boxOpenPending)
        return;
    PlumoraFriendGiftDeliveryState copy = *m_active;
    m_parts.progression.recordMissionEvent(
        PlumoraMissionEvent::plain(PlumoraMissionEvent::Kind::friendGiftOpened));
    const double remainingExit = remainingFriendGiftSenderExitDuration(copy);
    copy.boxOpenPending = true;
    if (copy.phase == Phase::boxReady) {
        copy.phase = Phase::revealing;
        copy.phaseStartedAt = m_parts.clock.now();
    }
    if (!copy.rewardAccessory)
        copy.rewardAccessory = randomFriendGiftAccessoryReward(copy.gift);
    const std::optional<PlumoraFriendGiftAccessoryReward> reward = copy.rewardAccessory;
    setActive(copy);
    const quint64 user = m_parts.generation.counter.current();
    startMutation([this, copy, reward, remainingExit, user](TaskContext context) {
        return open(context, copy, reward, remainingExit, user);
    });
}

QCoro::Task<> FriendGiftDeliveryFlow::open(TaskContext context, PlumoraFriendGiftDeliveryState copy,
                                           std::optional<PlumoraFriendGiftAccessoryReward> reward,
                                           double remainingExit, quint64 user)
{
    QPointer<FriendGiftDeliveryFlow> alive(this);
    // Named before the await: temporaries inside an awaited call are not safe in every compiler.
    const std::optional<QString> companionID = reward ? std::optional(reward->packID) : std::nullopt;
    const std::optional<QString> accessoryID = reward ? std::optional(reward->accessoryID) : std::nullopt;
    const std::optional<QString> variationID = reward ? reward->variationID : std::nullopt;
    PlumoraFriendGiftActionResult result;
    std::exception_ptr failure;
    try {
        result = co_await m_parts.service.openFriendGift(context, copy.gift.id, companionID, accessoryID,
                                                         variationID);
        result = resolveOpenedFriendGiftResult(result, m_parts.clock.now());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive || !m_parts.generation.counter.isCurrent(user))
        co_return;
    if (failure) {
        if (isTaskCancellation(failure) || !isActiveGift(copy.gift.id))
            co_return;
        PlumoraFriendGiftDeliveryState state = *m_active;
        if (state.phase == Phase::revealing)
            state.phase = Phase::boxReady;
        state.phaseStartedAt = m_parts.clock.now();
        state.boxOpenPending = false;
        setActive(std::move(state));
        reportFailure(QStringLiteral("friend_gift_open_failed"));
        QString status;
        try {
            std::rethrow_exception(failure);
        } catch (const FriendGiftOpenResolutionError& unconfirmed) {
            status = unconfirmed.description();
        } catch (...) {
            status = friendErrorStatus(failure, QStringLiteral("Open gift"));
        }
        m_parts.status.setStatusMessage(status);
        co_return;
    }
    if (!isActiveGift(copy.gift.id))
        co_return;
    PlumoraFriendGiftDeliveryState state = *m_active;
    state.gift = result.gift;
    state.boxOpenPending = false;
    state.phase = Phase::revealing;
    state.phaseStartedAt = m_parts.clock.now();
    state.rewardAccessory = reward;
    state.rewardOutcome = result.rewardOutcome;
    state.rewardTokens = result.rewardTokens;
    // A box opened mid-delivery starts the courier's walk-off; one opened from the box keeps
    // the walk-off that began at the hand-off.
    if (!state.senderExitStartedAt) {
        state.senderExitStartedAt = m_parts.clock.now();
        state.senderExitDuration = remainingExit;
    }
    const QString rewardName = state.rewardName();
    setActive(std::move(state));
    m_parts.queue.replacePendingFriendGift(result.gift);
    if (result.inventoryGranted) {
        if (result.rewardOutcome == PlumoraFriendGiftRewardOutcome::duplicateTokens) {
            m_parts.status.setStatusMessage(QStringLiteral("Duplicate — +") +
                                            QString::number(result.rewardTokens) + QStringLiteral(" tokens"));
            m_parts.wallet.refreshWallet(true);
        } else {
            m_parts.status.setStatusMessage(rewardName + QStringLiteral(" revealed"));
            if (result.rewardOutcome == PlumoraFriendGiftRewardOutcome::accessory)
                m_parts.shopState.refreshShopState();
        }
        // The food went into the synced inventory on the backend: bring it here now, not at the
        // next sign-in.
        m_parts.progressionSync.synchronizeV1ProgressionStateForCurrentProfile();
    } else if (result.gift.inventoryGrantedAt) {
        m_parts.progressionSync.synchronizeV1ProgressionStateForCurrentProfile();
    }
}

void FriendGiftDeliveryFlow::dismissActiveFriendGiftReveal()
{
    if (!m_active || m_active->phase != Phase::revealing || m_active->revealCompletionPending ||
        m_active->boxOpenPending)
        return;
    PlumoraFriendGiftDeliveryState copy = *m_active;
    copy.phase = Phase::completing;
    copy.phaseStartedAt = m_parts.clock.now();
    copy.revealCompletionPending = true;
    setActive(copy);
    const quint64 user = m_parts.generation.counter.current();
    startMutation([this, copy, user](TaskContext context) { return completeReveal(context, copy, user); });
}

QCoro::Task<> FriendGiftDeliveryFlow::completeReveal(TaskContext context, PlumoraFriendGiftDeliveryState copy,
                                                     quint64 user)
{
    QPointer<FriendGiftDeliveryFlow> alive(this);
    std::exception_ptr failure;
    try {
        co_await m_parts.service.markFriendGiftRevealed(context, copy.gift.id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive || !m_parts.generation.counter.isCurrent(user))
        co_return;
    if (failure) {
        if (isTaskCancellation(failure) || !isActiveGift(copy.gift.id))
            co_return;
        PlumoraFriendGiftDeliveryState state = *m_active;
        state.phase = Phase::revealing;
        state.phaseStartedAt = m_parts.clock.now();
        state.revealCompletionPending = false;
        setActive(std::move(state));
        m_parts.status.setStatusMessage(friendErrorStatus(failure, QStringLiteral("Complete gift reveal")));
        co_return;
    }
    m_parts.queue.removePendingFriendGift(copy.gift.id);
    if (m_parts.receiver)
        m_parts.receiver->settleFriendGiftReceiverOnDock();
    setActive(std::nullopt);
    m_parts.status.setStatusMessage(copy.rewardName() + QStringLiteral(" revealed"));
    resumePendingFriendGiftDeliveryIfPossible();
    Q_EMIT friendGiftRevealCompleted(copy);
}

} // namespace plumora
