#include "PlumoraApp/Desktop/Placement/CompanionOrchestrationBridge.h"

#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Responses/CompanionRestController.h"
#include "PlumoraApp/Desktop/Responses/DesktopPickupHold.h"
#include "PlumoraApp/Desktop/Responses/DesktopThrowFlight.h"
#include "PlumoraApp/Desktop/Responses/DesktopTravelChooser.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"

namespace plumora {

void CompanionOrchestrationBridge::disableContinuousSpeechListening()
{
    m_parts.capture.disableContinuousSpeechListening();
}

void CompanionOrchestrationBridge::wakeFromQueuedReminder()
{
    m_parts.rest.wakeFromQueuedReminder();
}

void CompanionOrchestrationBridge::cancelDesktopSleepTransition()
{
    m_parts.rest.cancelDesktopSleepTransition();
}

CompanionAnimationPlayback CompanionOrchestrationBridge::scheduledRestPlayback() const
{
    return m_parts.rest.scheduledRestPlayback();
}

std::optional<QString> CompanionOrchestrationBridge::pickupThrowLaunchAnimationName() const
{
    return m_parts.pickup.pickupThrowLaunchAnimationName();
}

std::optional<QString> CompanionOrchestrationBridge::pickupThrowGlideAnimationName() const
{
    return m_parts.placement.pickupThrowGlideAnimationName();
}

QCoro::Task<>
CompanionOrchestrationBridge::speakDesktopThoughtIfAvailable(QString line, std::uint64_t requestGeneration,
                                                             std::optional<QString> requestPackID,
                                                             bool marksAmbientSpeechCooldownOnPlaybackStart)
{
    auto speech = m_parts.speech.speakDesktopThoughtIfAvailable(std::move(line), requestGeneration,
                                                                std::move(requestPackID),
                                                                marksAmbientSpeechCooldownOnPlaybackStart);
    co_await std::move(speech);
}

DesktopTravelPace CompanionOrchestrationBridge::preferredTravelPace(double distance,
                                                                    CompanionContextCategory category)
{
    return m_parts.travel.preferredTravelPace(distance, category);
}

QCoro::Task<DesktopFlightOutcome> CompanionOrchestrationBridge::flyDesktopFlight(TaskContext context,
                                                                                 DesktopFlight flight)
{
    return m_parts.flight.flyDesktopFlight(context, std::move(flight));
}

} // namespace plumora
