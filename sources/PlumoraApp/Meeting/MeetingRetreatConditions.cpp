#include "PlumoraApp/Meeting/MeetingRetreatConditions.h"

#include <array>
#include <utility>

namespace plumora {

std::optional<QString> MeetingRetreatConditions::blockReason() const
{
    const std::array<std::pair<bool, const char*>, 12> conditions{{
        {isOnDesktop, "notOnDesktop"},
        {noPlacementTransition, "transition"},
        {featuresUnlocked, "signedOut"},
        {noGiftDelivery, "giftDelivery"},
        {noVoiceSession, "voiceSession"},
        {noConversationPending, "conversation"},
        {notDragging, "dragging"},
        {cameraIdle, "camera"},
        {onboardingIdle, "onboarding"},
        {noQueuedReminder, "sleeping"},
        {noCompanionSwap, "companionSwap"},
        {browserAllowed, "suppressed"},
    }};
    for (const auto& [holds, reason] : conditions)
        if (!holds)
            return QString::fromLatin1(reason);
    return std::nullopt;
}

} // namespace plumora
