#include "PlumoraApp/Meeting/MeetingRetreatConditions.h"

#include <array>
#include <utility>

namespace plumora {

std::optional<QString> MeetingRetreatConditions::blockReason() const
{
    const std::array<std::pair<bool, const char*>, 8> conditions{{
        {isOnDesktop, "notOnDesktop"},
        {noPlacementTransition, "transition"},
        {featuresUnlocked, "signedOut"},
        {noConversationPending, "conversation"},
        {notDragging, "dragging"},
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
