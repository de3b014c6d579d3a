#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"

namespace plumora {

// The rest's transitions the hold, the placement and the notch moves steer; the rest controller
// implements it.
class CompanionRestTransitions
{
public:
    virtual ~CompanionRestTransitions() = default;
    // Cancels a running fall into sleep, wake-up or rest transition.
    virtual void cancelDesktopSleepTransition() = 0;
    // Wakes the resting companion to bring up its queued reminder.
    virtual void wakeFromQueuedReminder() = 0;
    // The pack's sleep loop for a scheduled rest.
    virtual CompanionAnimationPlayback scheduledRestPlayback() = 0;
};

} // namespace plumora
