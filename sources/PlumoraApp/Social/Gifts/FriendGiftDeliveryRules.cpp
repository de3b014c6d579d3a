#include "PlumoraApp/Social/Gifts/FriendGiftDeliveryRules.h"

#include <algorithm>

namespace plumora {

using Phase = PlumoraFriendGiftDeliveryPhase;

FriendGiftSendStep FriendGiftDeliveryRules::sendStep(const FriendGiftSendFacts& facts)
{
    if (!facts.companionFeaturesUnlocked)
        return FriendGiftSendStep::signInGate;
    if (!facts.friendListed)
        return FriendGiftSendStep::unknownFriend;
    if (facts.friendPending)
        return FriendGiftSendStep::pending;
    if (facts.sendInFlight)
        return FriendGiftSendStep::inFlight;
    if (facts.cooldownRemaining > 0)
        return FriendGiftSendStep::coolingDown;
    return facts.hostedFriendship ? FriendGiftSendStep::send : FriendGiftSendStep::sampleFriend;
}

std::optional<QString> FriendGiftDeliveryRules::deferralReason(const FriendGiftDeferralFacts& facts)
{
    if (!facts.authenticated)
        return QStringLiteral("unauthenticated");
    if (facts.companionInNotch)
        return QStringLiteral("notch");
    if (facts.placementTransition)
        return QStringLiteral("placement-transition");
    if (!facts.overlayShouldBeVisible)
        return QStringLiteral("overlay-hidden");
    if (facts.screensaverActive)
        return QStringLiteral("screensaver");
    if (facts.cameraCapturePresented)
        return QStringLiteral("camera-capture");
    if (facts.cameraReviewPresent)
        return QStringLiteral("camera-review");
    if (facts.cameraRecordingPresent)
        return QStringLiteral("camera-recording");
    if (facts.windDownReason)
        return facts.windDownReason;
    if (facts.inMeeting)
        return QStringLiteral("meeting");
    return std::nullopt;
}

FriendGiftSnapshotOutcome FriendGiftDeliveryRules::reconcile(const PlumoraFriendGiftDeliveryState& shown,
                                                             const std::vector<PlumoraFriendGift>& queue,
                                                             const QDateTime& now)
{
    const auto found = std::find_if(queue.begin(), queue.end(), [&shown](const PlumoraFriendGift& gift) {
        return gift.id == shown.gift.id;
    });
    FriendGiftSnapshotOutcome outcome;
    if (found == queue.end()) {
        const bool pastTheCard = shown.phase == Phase::boxReady || shown.phase == Phase::revealing ||
                                 shown.phase == Phase::completing ||
                                 (shown.phase == Phase::delivering && shown.gift.acceptedAt);
        if (!shown.gift.revealedAt && pastTheCard) {
            outcome.shown = shown;
            outcome.keepInQueue = true;
        }
        return outcome;
    }
    PlumoraFriendGiftDeliveryState state = shown;
    state.gift = *found;
    if (found->inventoryGrantedAt && (state.phase == Phase::notification ||
                                      state.phase == Phase::delivering || state.phase == Phase::boxReady)) {
        state.phase = Phase::revealing;
        state.phaseStartedAt = now;
        state.acceptPending = false;
        state.boxOpenPending = false;
    } else if (state.phase == Phase::notification && !state.acceptPending && found->acceptedAt) {
        state.phase = Phase::delivering;
        state.phaseStartedAt = now;
        outcome.startCourier = true;
    }
    outcome.shown = std::move(state);
    return outcome;
}

} // namespace plumora
