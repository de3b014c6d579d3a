#pragma once

#include <QString>

#include <optional>

namespace plumora {

// Whether the companion may withdraw into the notch for a meeting: each field is true when its
// condition allows it, in the order their reasons are reported.
struct MeetingRetreatConditions
{
    bool isOnDesktop = true;
    bool noPlacementTransition = true;
    bool featuresUnlocked = true;
    bool noGiftDelivery = true;
    bool noVoiceSession = true;
    bool noConversationPending = true;
    bool notDragging = true;
    // No capture framing, recording or review of the camera.
    bool cameraIdle = true;
    // No onboarding run and no intro before the sign-in.
    bool onboardingIdle = true;
    bool noQueuedReminder = true;
    bool noCompanionSwap = true;
    bool browserAllowed = true;

    // The reason word of the first condition that does not hold, or none.
    std::optional<QString> blockReason() const;
};

} // namespace plumora
