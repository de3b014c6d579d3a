#pragma once

#include "PlumoraApp/Social/Emoji/FriendEmojiReceiveRules.h"
#include "PlumoraApp/Social/Emoji/PlumoraFriendEmojiReceiveDelivery.h"
#include "PlumoraAppSupport/Task.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QUuid>

#include <optional>

namespace plumora {

class Clock;
class CompanionSceneModel;
class DesktopStageModel;
class FriendEmojiClipLengths;
class FriendChatSelection;
class FriendEmojiSendMotion;
struct FriendsUserGeneration;
class OverlayRootState;
class PlumoraFriendsServicing;

// A friend's emoji on this user's desktop. Every running instance of the user hears it; each
// that could show it now publishes a claim on the friendship's channel, listens 0.32 s, and only
// the one whose claim is still best queues it. The queue's head is presented when nothing
// blocks, in the style the sender's companion gets, through timed phases; a busy desktop
// withdraws it. A message this instance lost, dropped, showed or withdrew is never shown again
// until the next user reset. Main thread.
class FriendEmojiReceive : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        Clock& clock;
        PlumoraFriendsServicing& service;
        const FriendChatSelection& selection;
        const FriendsUserGeneration& generation;
        const CompanionSceneModel& companionScene;
        const OverlayRootState& overlayRoot;
        const DesktopStageModel& stage;
        const FriendEmojiSendMotion& sendMotion;
        // This running instance in claims: drawn once, kept across user resets.
        const QUuid& claimantSessionID;
        // The sender's companion is measured from its own skeleton while the claims are heard.
        FriendEmojiClipLengths& clipLengths;
    };
    explicit FriendEmojiReceive(const Parts& parts, QObject* parent = nullptr);
    ~FriendEmojiReceive() override;

    // A roster friend's emoji from the live channel, after its line is in the transcript.
    void enqueueFriendEmojiReceiveDelivery(const PlumoraFriendEmojiReceiveDeliveryRequest& request);
    // A claim heard on a friendship channel, this instance's own echo among them.
    void handleFriendEmojiReceiveDeliveryClaim(const PlumoraFriendLiveEmojiClaim& claim);
    void beginNextFriendEmojiReceiveDeliveryIfPossible();
    // The desktop became busy while an emoji shows: it goes, and is not shown again.
    void cancelActiveFriendEmojiReceiveDeliveryForLateBlockerIfNeeded();
    // A developer's look at an arrival: straight into the queue, no claim.
    void previewFriendEmojiReceive(const PlumoraFriendEmojiReceiveDeliveryRequest& request);

    std::optional<QString> friendEmojiReceiveDeliveryBlockerReason(bool includeActiveDelivery) const;
    PlumoraFriendEmojiReceiveDeliveryState
    makeFriendEmojiReceiveDeliveryState(const PlumoraFriendEmojiReceiveDeliveryRequest& request) const;

    const std::optional<PlumoraFriendEmojiReceiveDeliveryState>& activeFriendEmojiReceiveDelivery() const
    {
        return m_active;
    }
    const QList<PlumoraFriendEmojiReceiveDeliveryRequest>& pendingFriendEmojiReceiveDeliveries() const
    {
        return m_pending;
    }
    const QHash<QUuid, PlumoraFriendEmojiReceiveDeliveryClaimAttempt>&
    pendingFriendEmojiReceiveDeliveryClaimsByMessageID() const
    {
        return m_claims;
    }
    const QSet<QUuid>& handledFriendEmojiReceiveDeliveryMessageIDs() const { return m_handled; }

    // A new user: every claim wait and the delivery stop; claims, queue, handled set and the
    // emoji on screen are emptied.
    void reset();

Q_SIGNALS:
    void activeFriendEmojiReceiveDeliveryChanged();

private:
    bool hasHandledFriendEmojiReceiveDeliveryMessage(const QUuid& messageID) const;
    void finalizeFriendEmojiReceiveDeliveryClaim(const QUuid& messageID);
    void
    markFriendEmojiReceiveDeliveriesHandled(const QList<PlumoraFriendEmojiReceiveDeliveryRequest>& requests);
    void startFriendEmojiReceiveDelivery(const PlumoraFriendEmojiReceiveDeliveryRequest& request);
    void updateActiveFriendEmojiReceiveDeliveryPhase(const QUuid& id, PlumoraFriendEmojiReceivePhase phase);
    void completeActiveFriendEmojiReceiveDelivery(const QUuid& id);
    void setActive(std::optional<PlumoraFriendEmojiReceiveDeliveryState> state);
    FriendEmojiReceiveRules::BlockerFacts blockerFacts() const;
    std::optional<double> clipLength(const CompanionPack& pack, const QString& clip) const;
    const CompanionPack* senderPack(const PlumoraFriendEmojiReceiveDeliveryRequest& request) const;
    // Starts measuring the sender's companion unless it is the one shown here.
    void prepareSenderClipLengths(const PlumoraFriendEmojiReceiveDeliveryRequest& request);

    QCoro::Task<> waitForClaims(TaskContext context, PlumoraFriendLiveEmojiClaim claim, quint64 user);
    QCoro::Task<> runDelivery(TaskContext context, PlumoraFriendEmojiReceiveDeliveryState state,
                              quint64 user);

    Parts m_parts;
    QHash<QUuid, PlumoraFriendEmojiReceiveDeliveryClaimAttempt> m_claims;
    QSet<QUuid> m_handled;
    QList<PlumoraFriendEmojiReceiveDeliveryRequest> m_pending;
    std::optional<PlumoraFriendEmojiReceiveDeliveryState> m_active;
    // Last: their routines read the members above.
    QHash<QUuid, TaskHandle> m_claimTasks;
    TaskHandle m_deliveryTask;
};

} // namespace plumora
