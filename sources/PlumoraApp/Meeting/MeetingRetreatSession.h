#pragma once

#include "PlumoraApp/Lifecycle/BootstrapPorts.h"
#include "PlumoraApp/Meeting/MeetingPresenceOwner.h"
#include "PlumoraApp/Meeting/MeetingRetreatConditions.h"
#include "PlumoraAppSupport/Diagnostics/DiagnosticsEvent.h"

#include <QObject>

#include <memory>

namespace plumora {

class AccessModel;
class AccessibilityAccess;
class ApplicationMonitor;
class AudioProcessActivityMonitor;
class AudioProcessActivitySource;
class AudioProcessProbe;
class Clock;
class CompanionSceneModel;
class CompanionSwapChoreography;
class ContextSnapshotProviding;
class DesktopChatModel;
class DesktopCompanionStageState;
class DesktopContextMonitor;
class DesktopOverlayPlacement;
class DesktopStageModel;
class MeetingEvidence;
class MeetingPlatformMatcher;
class OverlayRootState;
class MeetingPresenceCoordinator;
class PlacementModel;
class PlumoraDiagnosticsStore;
class ProcessTerminationWatcher;
class SleepMonitor;
class WindowListSource;

// The model's side of meeting presence: builds the audio monitor and the coordinator when
// started, withdraws the companion into the notch when a meeting begins unless something holds
// it on the desktop, and brings it back where it was afterwards. Each decision is journalled
// (category "meeting") and handed to error reporting, which keeps no "reason". Main thread.
class MeetingRetreatSession final : public QObject,
                                    public MeetingPresenceOwner,
                                    public BootstrapMeetingPresence
{
    Q_OBJECT

public:
    // All outlive the session.
    struct Needs
    {
        Clock& clock;
        // The desktop's evidence.
        AudioProcessActivitySource& audioProcesses;
        ProcessTerminationWatcher& processTermination;
        const ApplicationMonitor& applications;
        const WindowListSource& windows;
        SleepMonitor& sleep;
        ContextSnapshotProviding& contextProvider;
        // The retreat's conditions and moves.
        CompanionSceneModel& scene;
        PlacementModel& placement;
        const AccessModel& access;
        const DesktopChatModel& chat;
        const DesktopStageModel& stage;
        // The voice conversation and onboarding as they show on the stage.
        const DesktopCompanionStageState& stageState;
        // Whether a friend's gift delivery is presented.
        const OverlayRootState& overlayRoot;
        // What the camera shows over the desktop.
        const DesktopOverlayPlacement& overlay;
        const CompanionSwapChoreography& companionSwap;
        const DesktopContextMonitor& desktopContext;
        // Optional: absent where the platform reads no accessibility trees.
        AccessibilityAccess* accessibility = nullptr;
        // Optional: without it decisions are only logged.
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };

    explicit MeetingRetreatSession(const Needs& needs, QObject* parent = nullptr);
    ~MeetingRetreatSession() override;

    // Builds and starts the coordinator once.
    void start();
    // Stops the coordinator (ending a meeting in progress) and lets it go; a later start builds
    // a new one.
    void stop();
    MeetingPresenceCoordinator* coordinator() const { return m_coordinator.get(); }
    void startMeetingPresence() override { start(); }
    void stopMeetingPresence() override { stop(); }

    MeetingRetreatConditions conditions() const;

    bool enterMeeting(MeetingPlatform platform, const QDateTime& startedAt) override;
    void leaveMeeting() override;
    CompanionPlacement currentPlacement() const override;
    void restorePlacement(CompanionPlacement placement) override;

private:
    void record(const QString& message, const std::optional<DiagnosticsMetadata>& metadata);

    Needs m_needs;
    std::unique_ptr<MeetingPlatformMatcher> m_matcher;
    std::unique_ptr<AudioProcessActivityMonitor> m_monitor;
    std::unique_ptr<AudioProcessProbe> m_probe;
    std::unique_ptr<MeetingEvidence> m_evidence;
    std::unique_ptr<MeetingPresenceCoordinator> m_coordinator;
};

} // namespace plumora
