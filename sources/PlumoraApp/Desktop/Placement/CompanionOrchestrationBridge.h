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
    };

    explicit CompanionOrchestrationBridge(Parts parts) : m_parts(parts) {}

    // Speaks desktop thoughts; may stay null (nothing is said).
    void setSpeech(CompanionSpeechController* speech) { m_speech = speech; }
    // Moves the companion between the desktop and the notch; may stay null (no move).
    void setPlacement(PlacementModel* placement) { m_placement = placement; }
    // Speech input; may stay null (nothing listens).
    void setSpeechCapture(SpeechCaptureSession* capture) { m_capture = capture; }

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
    CompanionSpeechController* m_speech = nullptr;
    PlacementModel* m_placement = nullptr;
    SpeechCaptureSession* m_capture = nullptr;
};

} // namespace plumora
