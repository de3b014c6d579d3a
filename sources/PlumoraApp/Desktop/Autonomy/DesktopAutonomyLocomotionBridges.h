#pragma once

#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopBrainLocomotion.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionPorts.h"

#include <QPointer>

namespace plumora {

class Clock;
class CompanionDriveStore;
class CompanionSpeechStateModel;
class DesktopAutonomyController;
class DesktopChatModel;
class DesktopLocomotionController;
class DesktopSnapPerchController;
class MenuRoutingModel;

// Autonomy's walks, hops, display crossings and stage presence, carried out by locomotion.
class DesktopAutonomyLocomotionBridge final : public DesktopAutonomyLocomotion
{
public:
    DesktopAutonomyLocomotionBridge(DesktopLocomotionController& locomotion, Clock& clock)
        : m_locomotion(locomotion), m_clock(clock)
    {
    }

    QCoro::Task<StagePresence> enforceDesktopStagePresence(TaskContext context) override;
    void pauseDesktopMovement(bool showPresence, bool preserveGroundedPose, bool refreshIdleVariant) override;
    void holdDesktopPosition() override;
    void restoreDesktopIdlePose(bool clearPresence, bool preferFullBody) override;
    double currentDesktopProgress() const override;
    std::optional<DesktopTravelFacts::StageMetrics> currentDesktopStageMetrics() const override;
    bool hasDesktopMotionSegment() const override;
    QCoro::Task<> performDesktopWalkCycle(TaskContext context, DesktopTravelPlan plan, bool keepGrounded,
                                          bool preservesFacing) override;
    bool shouldAttemptCrossDisplayWalk() override;
    QCoro::Task<> performCrossDisplayWalk(TaskContext context) override;
    void refreshDockPlatformGeometry() override;
    QCoro::Task<bool> performDockPlatformHop(TaskContext context, std::uint64_t sequenceID, double atProgress,
                                             double targetLift) override;

private:
    DesktopLocomotionController& m_locomotion;
    Clock& m_clock;
};

// What locomotion asks of autonomy: its gates, the creator routine, the tolerance depths.
class DesktopLocomotionAutonomyFactsBridge final : public DesktopLocomotionAutonomyFacts
{
public:
    // All outlive the bridge.
    DesktopLocomotionAutonomyFactsBridge(const DesktopAutonomyController& autonomy,
                                         const MenuRoutingModel& menu, const DesktopChatModel& chat,
                                         const CompanionSpeechStateModel& speech)
        : m_autonomy(autonomy), m_menu(menu), m_chat(chat), m_speech(speech)
    {
    }

    bool conversationActive() const override;
    bool ambientThoughtSpeechOnly() const override;
    bool desktopAutonomyHardBlockedIgnoringMenu() const override;
    bool desktopAutonomyBlockedByUserInteraction() const override;
    bool desktopAutonomyHardBlockedToleratingCompanionSwap() const override;
    std::optional<std::uint64_t> creatorActivitySequenceID() const override;
    int inPlaceActivityMenuToleranceDepth() const override;
    int inPlaceActivityConversationToleranceDepth() const override;
    // The tools' requests; unset, none is ever pending.
    void setBrainLocomotion(const DesktopBrainLocomotion* brain) { m_brain = brain; }
    bool hasPendingBrainLocomotion() const override;
    bool menuPresented() const override;
    bool desktopChatExpanded() const override;
    bool desktopConversationPending() const override;
    bool desktopIsListening() const override;
    bool desktopIsSpeaking() const override;

private:
    const DesktopAutonomyController& m_autonomy;
    const MenuRoutingModel& m_menu;
    const DesktopChatModel& m_chat;
    const CompanionSpeechStateModel& m_speech;
    QPointer<const DesktopBrainLocomotion> m_brain;
};

// A finished walk's outcome on the companion's needs.
class DesktopLocomotionDriveBridge final : public DesktopLocomotionDrive
{
public:
    explicit DesktopLocomotionDriveBridge(CompanionDriveStore& drive) : m_drive(drive) {}
    void recordLocomotionOutcome(DesktopLocomotionOutcome outcome, const QDateTime& now) override;

private:
    CompanionDriveStore& m_drive;
};

// Autonomy's perches on windows and their elements, carried out by the perch part.
class DesktopAutonomyPerchingBridge final : public DesktopAutonomyPerching
{
public:
    explicit DesktopAutonomyPerchingBridge(DesktopSnapPerchController& perch) : m_perch(perch) {}

    bool hasAutonomousPerchTarget() override;
    QCoro::Task<bool> beginAutonomousElementPerch(TaskContext context) override;
    bool beginAutonomousSnapPerch() override;

private:
    DesktopSnapPerchController& m_perch;
};

} // namespace plumora
