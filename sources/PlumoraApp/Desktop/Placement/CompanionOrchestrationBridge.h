#pragma once

#include "PlumoraApp/Desktop/Responses/DesktopMotionRestPorts.h"
#include "PlumoraApp/Desktop/Stage/DesktopNeighbourPorts.h"

namespace plumora {

class CompanionRestController;
class CompanionSpeechController;
class DesktopPickupHold;
class DesktopThrowFlight;
class DesktopTravelChooser;
class PlacementModel;
class SpeechCaptureSession;

// The orchestration the desktop parts reach through their neighbours table, over the parts that
// own each performance: the flight, the pickup clips, rest and waking, the walking pace, thought
// speech, the moves between the desktop and the notch with the notch portal, and switching
// hands-free listening off. Main thread.
class CompanionOrchestrationBridge final : public CompanionOrchestration
{
public:
    struct Parts
    {
        DesktopThrowFlight& flight;
        DesktopPickupHold& pickup;
        CompanionRestController& rest;
        DesktopTravelChooser& travel;
        // Speaks desktop thoughts.
        CompanionSpeechController& speech;
        // The throw's glide clip, from the notch flight's choice.
        const PlacementModel& placement;
        // Speech input.
        SpeechCaptureSession& capture;
    };

    explicit CompanionOrchestrationBridge(Parts parts) : m_parts(parts) {}

    void disableContinuousSpeechListening() override;
    void wakeFromQueuedReminder() override;
    void cancelDesktopSleepTransition() override;
    CompanionAnimationPlayback scheduledRestPlayback() const override;
    std::optional<QString> pickupThrowLaunchAnimationName() const override;
    std::optional<QString> pickupThrowGlideAnimationName() const override;
    QCoro::Task<> speakDesktopThoughtIfAvailable(QString line, std::uint64_t requestGeneration,
                                                 std::optional<QString> requestPackID,
                                                 bool marksAmbientSpeechCooldownOnPlaybackStart) override;
    DesktopTravelPace preferredTravelPace(double distance, CompanionContextCategory category) override;
    QCoro::Task<DesktopFlightOutcome> flyDesktopFlight(TaskContext context, DesktopFlight flight) override;

private:
    Parts m_parts;
};

} // namespace plumora
