#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Models/CompanionContextCategory.h"
#include "PlumoraCore/Stage/DesktopTravelPlan.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>

namespace plumora {

// The companion's performances over time (the orchestration part).
class CompanionOrchestration
{
public:
    virtual ~CompanionOrchestration() = default;
    virtual void disableContinuousSpeechListening() = 0;
    // Wakes the resting companion to bring up its queued reminder.
    virtual void wakeFromQueuedReminder() = 0;
    // Cancels a running fall into sleep, wake-up or rest transition.
    virtual void cancelDesktopSleepTransition() = 0;
    // The pack's sleep loop for a scheduled rest.
    virtual CompanionAnimationPlayback scheduledRestPlayback() const = 0;
    // The selected pack's launch and glide clips of a throw, from its pickup variants.
    virtual std::optional<QString> pickupThrowLaunchAnimationName() const = 0;
    virtual std::optional<QString> pickupThrowGlideAnimationName() const = 0;
    // Speaks a desktop thought while the request is current by generation and pack.
    virtual QCoro::Task<> speakDesktopThoughtIfAvailable(QString line, std::uint64_t requestGeneration,
                                                         std::optional<QString> requestPackID,
                                                         bool marksAmbientSpeechCooldownOnPlaybackStart) = 0;
    // Walk, trot or run for a distance in the current context.
    virtual DesktopTravelPace preferredTravelPace(double distance, CompanionContextCategory category) = 0;
    // Steps the flight every frame, moving the figure, until it is down or `context` is
    // cancelled (then it answers at once with `landed` false).
    virtual QCoro::Task<DesktopFlightOutcome> flyDesktopFlight(TaskContext context, DesktopFlight flight) = 0;
};

} // namespace plumora
