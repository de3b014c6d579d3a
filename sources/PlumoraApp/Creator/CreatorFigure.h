#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace plumora {

class AppStatusModel;
class Clock;
class CompanionConversationComposite;
class CompanionPlaybackModel;
class CompanionSceneModel;
class CreatorStudioChoices;
class DesktopArcTraversal;
class DesktopAutonomyController;
class DesktopCreatorRun;
class DesktopLocomotionController;
class DesktopSnapPerchController;
class DesktopSpatialCatalog;
class DesktopStageModel;
class DesktopTravelPlanner;

// What the creator's desktop routines drive, and the few steps they all take: claiming the
// figure under a new motion sequence, releasing its reactive state, the status line. A routine
// keeps its own sequence ID and writes creator state back only while that ID is still the
// creator's. All references outlive it. Main thread.
struct CreatorFigure
{
    Clock& clock;
    DesktopStageModel& stage;
    CompanionSceneModel& scene;
    CompanionPlaybackModel& playback;
    // The conversation composite a new base clip refreshes.
    CompanionConversationComposite& conversationComposite;
    DesktopLocomotionController& locomotion;
    DesktopArcTraversal& arc;
    DesktopSnapPerchController& perch;
    const DesktopSpatialCatalog& catalog;
    const DesktopTravelPlanner& planner;
    AppStatusModel& status;
    // The creator state lives with autonomy, beside the gates that honour it.
    DesktopAutonomyController& autonomy;
    const CreatorStudioChoices& choices;

    bool onDesktop() const;
    bool draggedOrAirborne() const;
    bool perched() const;
    QString companionName() const;
    void setStatus(const QString& message) const;
    DesktopCreatorRun& run() const;
    std::optional<std::uint64_t> creatorSequenceID() const;
    void setCreatorSequenceID(std::optional<std::uint64_t> id) const;
    bool creatorOwns(std::uint64_t sequenceID) const;
    // The response clip, the gaze poses and the presence bubble let go of the figure.
    void releaseReactiveState() const;
    // A new motion sequence; whatever moved the figure before stops at its next check.
    std::uint64_t claimSequence() const;
    // The clip on the base track once, restarting an identical playback, then the composite.
    void playOnce(const QString& clip) const;
    void restoreIdle() const;
    // The clip's length clamped into [lower, upper]; `withoutScene` when no scene is loaded.
    double clipWait(const QString& clip, double lower, double upper, double withoutScene) const;
    bool sceneContains(const QString& clip) const;
};

} // namespace plumora
