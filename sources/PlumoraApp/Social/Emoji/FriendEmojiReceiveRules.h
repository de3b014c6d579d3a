#pragma once

#include "PlumoraApp/Social/Emoji/PlumoraFriendEmojiReceiveDelivery.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace plumora {

class CompanionPack;

// The pure rules of presenting an incoming emoji: what blocks it, which style a sender's
// companion gets and how long each phase lasts.
namespace FriendEmojiReceiveRules {

// What the desktop is doing, as far as an incoming emoji cares.
struct BlockerFacts
{
    bool deliveryOnScreen = false;
    bool sendMotionActive = false;
    bool placementIsNotch = false;
    bool placementTransitionRunning = false;
    bool overlayShouldBeVisible = true;
    bool screensaverActive = false;
    bool companionSelectorPresented = false;
    bool companionSelectorOverlayPromoted = false;
    bool giftDeliveryPresented = false;
    bool cameraCapturePresented = false;
    bool cameraReviewPresent = false;
    bool cameraRecordingPresent = false;
    bool desktopDragging = false;
    bool desktopAirborne = false;
};

// The first reason word, in the fixed order, or none.
std::optional<QString> blockerReason(const BlockerFacts& facts, bool includeActiveDelivery);
// "active" and "sender-motion" only defer; every other reason drops.
bool isHardBlocker(const QString& reason);
// Whether `reason`, turning up while an emoji shows, takes it off the screen: all but the figure
// leaving the floor, which its own hops and landings do (a person's throw starts with a drag).
bool withdrawsShownDelivery(const QString& reason);

// The style row of a sender companion; none for a companion without one.
std::optional<PlumoraFriendEmojiReceivePresentationStyle> styleRow(const QString& senderCompanionID);

// A clip's length in seconds from the pack's skeleton; none when it cannot be read.
using ClipLength = std::function<std::optional<double>(const CompanionPack& pack, const QString& clip)>;

// The presenting time from a clip: `fallback` without a clip, a pack or a readable length
// above zero; else the larger of the length and `minimumDuration` (or `fallback`).
double presentationDuration(const std::optional<QString>& animationName, const CompanionPack* pack,
                            double fallback, std::optional<double> minimumDuration,
                            const ClipLength& clipLength);

// The courier's travel clip and time: the preferred travel variant's clip and its pace's
// reference time over its speed, held to 0.82 … 1.35 s; 1.0 s without a variant.
std::pair<std::optional<QString>, double> travelProfile(const CompanionPack* pack);

// Everything of a state but its id, request, phase start and preview.
struct Presentation
{
    PlumoraFriendEmojiReceivePresentationStyle style =
        PlumoraFriendEmojiReceivePresentationStyle::screenEdgeCourier;
    PlumoraFriendEmojiReceivePhase firstPhase = PlumoraFriendEmojiReceivePhase::arriving;
    std::optional<QString> travelAnimationName;
    std::optional<QString> presentationAnimationName;
    double travelDuration = 0;
    double presentationDuration = 0;
};
Presentation presentation(const CompanionPack* pack, const QString& senderCompanionID, const QString& emojiID,
                          const ClipLength& clipLength);

} // namespace FriendEmojiReceiveRules

} // namespace plumora
