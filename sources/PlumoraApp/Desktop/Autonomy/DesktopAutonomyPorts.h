#pragma once

#include "PlumoraApp/Desktop/Responses/DesktopMotionRestPorts.h"
#include "PlumoraApp/Rendering/SceneValues.h"
#include "PlumoraCompanionKit/Semantics/ReviewedBriskoDesktopActivity.h"
#include "PlumoraCore/Behavior/BehaviorCandidate.h"
#include "PlumoraCore/Models/CompanionContextCategory.h"
#include "PlumoraCore/Stage/DesktopStageValues.h"
#include "PlumoraCore/Stage/DesktopTravelPlan.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace plumora {

class CompanionDriveStore;
class CompanionRestController;
class DesktopBrainLocomotion;
class DesktopContextMonitor;
class DesktopConversationLocomotion;
class DesktopGagBracket;
class DesktopLocomotionController;
class DesktopSnapPerchController;
class TaskContext;

// --- The activities' stage: reviewed activities, their wind-down and the special events ---

// What the activity playbacks ask of the animation parts and of locomotion: the pack's activity
// tables, the clips they start, the moves an activity makes before it plays and the routine
// guard. Unset: no activity plays and nothing winds down.
class DesktopActivityStage
{
public:
    virtual ~DesktopActivityStage();
    // The selected pack's activities for the category, statuses naming the companion.
    virtual std::vector<ReviewedBriskoDesktopActivityDescriptor>
    reviewedDesktopActivityDescriptors(CompanionContextCategory category) const = 0;
    // The loaded scene has the clip, else the pack's semantic catalogue lists it.
    virtual bool currentPackContainsAnimation(const QString& name) const = 0;
    // The phased activity the figure is in, and the stand-up clip of its floor sit.
    virtual std::optional<ReviewedBriskoDesktopActivityDescriptor>
    currentDesktopPhasedActivityDescriptor() const = 0;
    virtual std::optional<QString> currentDesktopSitStandUpAnimationName() const = 0;
    virtual bool currentDesktopBaseIsPhasedActivityWindDown() const = 0;
    virtual bool desktopActivityWindsDownForConversationReply(
        const ReviewedBriskoDesktopActivityDescriptor& descriptor) const = 0;
    virtual std::optional<QString> currentDesktopBaseAnimationName() const = 0;
    // The user's name for the companion, else the pack's.
    virtual QString companionName() const = 0;
    // Starts the clip on the base track, no overlays, restarting an identical playback.
    virtual void playActivityClip(const QString& animationName, bool loops,
                                  std::vector<NativeSpineQueuedAnimation> queued) = 0;
    // One idle clip to follow a one-shot.
    virtual std::vector<NativeSpineQueuedAnimation> idleTailQueue() = 0;
    virtual void refreshConversationCompositeForBaseChangeIfActive() = 0;
    // A reply's thinking animation plays.
    virtual bool thinkingAnimationActive() const = 0;
    // The local status line (never reported off the machine).
    virtual void setStatusMessage(const QString& message) = 0;

    // Locomotion: the routine guard, the conversation's graceful exit, turns and travel plans.
    virtual bool canContinueAutonomousDesktopRoutine(const TaskContext& context, std::uint64_t sequenceID,
                                                     bool allowAirborne,
                                                     bool allowDuringConversation) const = 0;
    virtual bool desktopRoutineAbortIsConversationGracefulExit(std::uint64_t sequenceID) const = 0;
    virtual QCoro::Task<bool> performDesktopTurn(TaskContext context, DesktopCompanionFacing facing,
                                                 std::uint64_t sequenceID) = 0;
    virtual DesktopTravelPlan desktopTravelPlan(double toProgress,
                                                std::optional<DesktopTravelPace> paceOverride,
                                                std::pair<double, double> durationVariance) const = 0;
    // The hobby venues: a window perch that carries the whole activity, a shuffle to the outer
    // edge of the figure's half, the hop up onto the Dock.
    virtual bool beginHobbyWindowVenue(const ReviewedBriskoDesktopActivityDescriptor& descriptor) = 0;
    virtual QCoro::Task<bool> performHobbySideShuffle(TaskContext context, double progress) = 0;
    virtual QCoro::Task<> mountDockPlatformForHobbyIfNeeded(TaskContext context) = 0;
};

// The parts below autonomy that its behaviour parts drive and read, fixed when the controller is
// built: locomotion's walks and stage presence, the perches on the companion's own account, the
// tools' and the conversation's moves, the rest a reminder queued, the context and the needs.
struct DesktopAutonomyCollaborators
{
    DesktopLocomotionController& locomotion;
    DesktopSnapPerchController& perch;
    DesktopBrainLocomotion& brainLocomotion;
    DesktopConversationLocomotion& conversationLocomotion;
    CompanionRestController& rest;
    DesktopContextMonitor& context;
    CompanionDriveStore& drive;
    DesktopGagBracket& gags;
};

} // namespace plumora
