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
    if (m_capture)
        m_capture->disableContinuousSpeechListening();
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
    return m_placement ? m_placement->pickupThrowGlideAnimationName() : std::nullopt;
}

QCoro::Task<>
CompanionOrchestrationBridge::speakDesktopThoughtIfAvailable(QString line, std::uint64_t requestGeneration,
                                                             std::optional<QString> requestPackID,
                                                             bool marksAmbientSpeechCooldownOnPlaybackStart)
{
    if (!m_speech)
        co_return;
    auto speech =
        m_speech->speakDesktopThoughtIfAvailable(std::move(line), requestGeneration, std::move(requestPackID),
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
