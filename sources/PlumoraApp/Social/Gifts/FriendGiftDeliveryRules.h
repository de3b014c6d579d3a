#pragma once

#include "PlumoraApp/Social/Gifts/PlumoraFriendGiftDeliveryModels.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace plumora {

// What holds a received gift's delivery back, as plain values.
struct FriendGiftDeferralFacts
{
    bool authenticated = true;
    bool companionInNotch = false;
    bool placementTransition = false;
    bool overlayShouldBeVisible = true;
    bool screensaverActive = false;
    bool cameraCapturePresented = false;
    bool cameraReviewPresent = false;
    bool cameraRecordingPresent = false;
    // The companion's own activity still winding down ("activity-wind-down"), if it is.
    std::optional<QString> windDownReason;
    // The user's latest context, this program's own windows aside, is a meeting.
    bool inMeeting = false;
};

// What became of the delivery shown when a fresh list of the pending gifts arrived.
struct FriendGiftSnapshotOutcome
{
    // The delivery to show now; none takes it off the desktop.
    std::optional<PlumoraFriendGiftDeliveryState> shown;
    // Accepted on another of the user's machines: the courier sets out here too.
    bool startCourier = false;
    // Past its card but missing from the list (a list older than the opening): put back.
    bool keepInQueue = false;
};

// What a press of a friend's gift button meets, as plain values.
struct FriendGiftSendFacts
{
    bool companionFeaturesUnlocked = true;
    bool friendListed = true;
    bool friendPending = false;
    bool sendInFlight = false;
    // Seconds left of the friend's cooldown; 0 or less has ended.
    double cooldownRemaining = 0;
    // A friendship on the backend; a sample friend has none.
    bool hostedFriendship = true;
};

// The first check a press fails, or how it goes on.
enum class FriendGiftSendStep {
    signInGate,
    unknownFriend,
    pending,
    inFlight,
    coolingDown,
    sampleFriend,
    send
};

// Pure; table-tested.
namespace FriendGiftDeliveryRules {

// In this order: the sign-in gate, the friend listed, accepted, no send in flight, the cooldown
// over; then a sample friend is answered here and a real one is sent to the backend.
FriendGiftSendStep sendStep(const FriendGiftSendFacts& facts);

// The first reason a delivery must wait, in this order: "unauthenticated", "notch",
// "placement-transition", "overlay-hidden", "screensaver", "camera-capture", "camera-review",
// "camera-recording", then the wind-down's; none when it can go on.
std::optional<QString> deferralReason(const FriendGiftDeferralFacts& facts);

// The delivery `shown` reconciled with the fresh `queue` at `now`: a granted gift goes to its
// reveal unless it is there already, one accepted elsewhere leaves its card, one that left the
// list stays only past its card and not yet revealed.
FriendGiftSnapshotOutcome reconcile(const PlumoraFriendGiftDeliveryState& shown,
                                    const std::vector<PlumoraFriendGift>& queue, const QDateTime& now);

} // namespace FriendGiftDeliveryRules

} // namespace plumora
