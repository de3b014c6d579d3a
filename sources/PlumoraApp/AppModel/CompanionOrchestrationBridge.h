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

// The orchestration the desktop parts reach through their neighbours table, over the parts that
// own each performance: the flight, the pickup clips, rest and waking, the walking pace and thought
// speech. The move into the notch and the drop from it, the notch portal and continuous
// listening belong to parts the hub hands in later through `setOthers` (until then those calls
// are skipped). Main thread.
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
    // Answers the calls that are not the motion, rest and speech parts' own; may stay null.
    void setOthers(CompanionOrchestration* others) { m_others = others; }

    void sendDesktopCompanionToNotch() override;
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
    void captureNotchPortalSnapshot(const QDateTime& at) override;
    void clearNotchAmbientRetreatState() override;
    void launchDesktopDropFromNotch(double duration) override;
    QCoro::Task<DesktopFlightOutcome> flyDesktopFlight(TaskContext context, DesktopFlight flight) override;

private:
    Parts m_parts;
    CompanionSpeechController* m_speech = nullptr;
    CompanionOrchestration* m_others = nullptr;
};

// A queued rest interrupted through the placement part, which holds the reminder's steps.
class ReminderRestInterruptionBridge final : public CompanionRestInterruption
{
public:
    // `placement` outlives the adapter.
    explicit ReminderRestInterruptionBridge(PlacementModel& placement) : m_placement(placement) {}
    bool interruptReminderSleepIfNeeded(bool wakeIfReady) override;

private:
    PlacementModel& m_placement;
};

} // namespace plumora
