#include "PlumoraApp/Social/Emoji/FriendEmojiReceiveRules.h"

#include "PlumoraApp/Social/Emoji/PlumoraFriendEmojiPackRouting.h"
#include "PlumoraCore/Models/CompanionFamilies.h"

#include <algorithm>
#include <cmath>

namespace plumora::FriendEmojiReceiveRules {

namespace {
using Style = PlumoraFriendEmojiReceivePresentationStyle;

constexpr double kPresentationFallback = 1.35;
constexpr double kPresentationFloor = 1.35;
constexpr double kPeekRise = 0.42;
constexpr double kPeekSettle = 0.36;
constexpr double kTravelWithoutVariant = 1.0;
constexpr double kLeastSpeed = 0.18;
constexpr double kShortestTravel = 0.82;
constexpr double kLongestTravel = 1.35;

double paceReference(DesktopTravelPace pace)
{
    switch (pace) {
    case DesktopTravelPace::walk:
        return 6.072;
    case DesktopTravelPace::trot:
        return 4.6;
    case DesktopTravelPace::run:
        return 3.128;
    }
    return 6.072;
}

bool isPeek(Style style)
{
    return style == Style::screenEdgePeek || style == Style::dockUndersidePeek;
}
} // namespace

std::optional<QString> blockerReason(const BlockerFacts& f, bool includeActiveDelivery)
{
    const std::pair<bool, const char*> checks[] = {
        {includeActiveDelivery && f.deliveryOnScreen, "active"},
        {f.sendMotionActive, "sender-motion"},
        {f.placementIsNotch, "notch"},
        {f.placementTransitionRunning, "placement-transition"},
        {!f.overlayShouldBeVisible, "overlay-hidden"},
        {f.screensaverActive, "screensaver"},
        {f.companionSelectorPresented, "companion-selector"},
        {f.companionSelectorOverlayPromoted, "companion-selector"},
        {f.giftDeliveryPresented, "gift-delivery"},
        {f.cameraCapturePresented, "camera-capture"},
        {f.cameraReviewPresent, "camera-review"},
        {f.cameraRecordingPresent, "camera-recording"},
        {f.desktopDragging, "desktop-dragging"},
        {f.desktopAirborne, "desktop-airborne"},
    };
    for (const auto& [holds, reason] : checks)
        if (holds)
            return QString::fromLatin1(reason);
    return std::nullopt;
}

bool isHardBlocker(const QString& reason)
{
    return reason != QLatin1String("active") && reason != QLatin1String("sender-motion");
}

bool withdrawsShownDelivery(const QString& reason)
{
    return reason != QLatin1String("desktop-airborne");
}

std::optional<Style> styleRow(const QString& senderCompanionID)
{
    // Packs without a family of their own are named by pack; the rest by family.
    if (senderCompanionID == QLatin1String("doru") || senderCompanionID == CompanionFamilies::mopwellPackID)
        return Style::screenEdgePeek;
    const std::optional<QString> family = CompanionFamilies::familyID(senderCompanionID);
    if (!family)
        return std::nullopt;
    if (*family == QLatin1String("doge"))
        return Style::dockUndersidePeek;
    if (*family == QLatin1String("waddlo"))
        return Style::stationaryNotch;
    if (*family == CompanionFamilies::snuggletsFamilyID)
        return Style::screenEdgePeek;
    // The three characters whose emoji the catalogue carries stand on the Dock.
    if (PlumoraFriendEmojiPackRouting::approvedReceiverPresentationAnimationsByCompanionID().contains(
            senderCompanionID))
        return Style::stationaryDock;
    return std::nullopt;
}

double presentationDuration(const std::optional<QString>& animationName, const CompanionPack* pack,
                            double fallback, std::optional<double> minimumDuration,
                            const ClipLength& clipLength)
{
    if (!animationName || !pack)
        return fallback;
    const std::optional<double> length = clipLength ? clipLength(*pack, *animationName) : std::nullopt;
    if (!length || !std::isfinite(*length) || *length <= 0)
        return fallback;
    return std::max(*length, minimumDuration.value_or(fallback));
}

std::pair<std::optional<QString>, double> travelProfile(const CompanionPack* pack)
{
    const auto variant = PlumoraFriendEmojiPackRouting::preferredTravelVariant(pack);
    if (!variant)
        return {std::nullopt, kTravelWithoutVariant};
    const double time = paceReference(variant->first) / std::max(kLeastSpeed, variant->second.speed);
    return {variant->second.animation, std::clamp(time, kShortestTravel, kLongestTravel)};
}

Presentation presentation(const CompanionPack* pack, const QString& senderCompanionID, const QString& emojiID,
                          const ClipLength& clipLength)
{
    Presentation result;
    auto [travelClip, travelTime] = travelProfile(pack);
    result.presentationAnimationName =
        PlumoraFriendEmojiPackRouting::receiverPresentationAnimationName(pack, senderCompanionID, emojiID);
    // A stationary or peek style needs a clip to present with.
    result.style = result.presentationAnimationName
                       ? styleRow(senderCompanionID).value_or(Style::screenEdgeCourier)
                       : Style::screenEdgeCourier;
    const bool courier = result.style == Style::screenEdgeCourier;
    result.firstPhase =
        courier ? PlumoraFriendEmojiReceivePhase::arriving : PlumoraFriendEmojiReceivePhase::presenting;
    result.travelAnimationName = courier ? travelClip : std::nullopt;
    result.travelDuration = courier ? travelTime : 0;
    const bool floored = result.style == Style::screenEdgeCourier || result.style == Style::stationaryNotch;
    double presenting = 0;
    if (const auto hold = PlumoraFriendEmojiPackRouting::receiverPresentationHoldDuration(pack, emojiID))
        presenting = *hold;
    else
        presenting = presentationDuration(result.presentationAnimationName, pack, kPresentationFallback,
                                          floored ? kPresentationFloor : 0.0, clipLength);
    if (isPeek(result.style)) {
        presenting += kPeekRise;
        presenting += kPeekSettle;
    }
    result.presentationDuration = presenting;
    return result;
}

} // namespace plumora::FriendEmojiReceiveRules
