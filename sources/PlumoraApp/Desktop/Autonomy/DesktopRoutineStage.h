#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraApp/Rendering/SceneValues.h"
#include "PlumoraCompanionKit/Semantics/CompanionAnimationSemanticRole.h"
#include "PlumoraCore/Behavior/BehaviorCandidate.h"
#include "PlumoraCore/Behavior/CompanionAutonomyBehaviorPolicy.h"
#include "PlumoraCore/Models/CompanionTalkativenessLevel.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace plumora {

class AppStatusModel;
class Clock;
class CompanionAmbientCommentaryGates;
class CompanionAmbientMoments;
class CompanionAnimationResolution;
class CompanionConversationComposite;
class CompanionPlaybackModel;
class CompanionPresenceMoments;
class CompanionReactionPlaybacks;
class CompanionRestController;
class CompanionSceneModel;
class DesktopArcTraversal;
class DesktopChatModel;
class DesktopIdleActivityCooldownTable;
class DesktopLocomotionController;
class DesktopResponseController;
class DesktopStageModel;
class TalkativenessModel;
class TaskContext;
struct DesktopAutonomyCollaborators;

// The parts the in-place routines perform with, handed to the controller when it is built.
// Without them the routines' candidates are not offered and each routine returns at once.
struct DesktopActivityRoutineParts
{
    DesktopLocomotionController* locomotion = nullptr;
    DesktopArcTraversal* flight = nullptr;
    CompanionPlaybackModel* playback = nullptr;
    CompanionAnimationResolution* resolution = nullptr;
    const CompanionReactionPlaybacks* reactions = nullptr;
    const CompanionAmbientMoments* ambientMoments = nullptr;
    const CompanionPresenceMoments* presenceMoments = nullptr;
    CompanionRestController* rest = nullptr;
    CompanionAmbientCommentaryGates* commentary = nullptr;
    AppStatusModel* status = nullptr;
};

// What the in-place routines (sits and naps, hops, expressive holds, context excursions) share:
// taking the figure by a new motion sequence, checking it after every wait, their lines and
// status, their playback and the outcome and cooldown each records. Main thread.
class DesktopRoutineStage
{
public:
    // All outlive it.
    struct Parts
    {
        Clock& clock;
        CompanionSceneModel& scene;
        DesktopStageModel& stage;
        const DesktopChatModel& chat;
        DesktopResponseController& responses;
        const TalkativenessModel& talkativeness;
        DesktopIdleActivityCooldownTable& cooldowns;
        const DesktopAutonomyCollaborators& collaborators;
        const DesktopActivityRoutineParts& routineParts;
        // The conversation composite a routine's new base clip refreshes.
        CompanionConversationComposite& conversationComposite;
    };
    explicit DesktopRoutineStage(const Parts& parts) : m_parts(parts) {}

    // All the routine parts are handed in.
    bool activityRoutinesReady() const;
    // Only once `activityRoutinesReady()`.
    const DesktopActivityRoutineParts& routineParts() const { return m_parts.routineParts; }

    // Takes the figure for a routine in place: a new motion sequence, held where it stands, no
    // reaction or gaze holding the pose. Answers the sequence.
    std::uint64_t claimDesktopFigureForRoutine(bool clearCursorAttention);
    // The line a routine shows, after the talkativeness roll (none when it fails).
    std::optional<QString> resolveRoutineLine(const std::optional<QString>& line,
                                              CompanionAmbientCommentaryKind kind);
    // Speaks `spoken` for the shown line when the speech gates agree on `shown`.
    void speakRoutineLineIfAllowed(const std::optional<QString>& shown, const std::optional<QString>& spoken,
                                   CompanionAmbientCommentaryKind kind);
    void setRoutineStatus(const QString& status);
    void recordRoutineOutcome(BehaviorArchetype archetype, const QString& cooldownKey);
    // Marks a cooldown without an outcome on the needs.
    void markDesktopIdleActivityCooldown(const QString& key, const QDateTime& referenceDate);
    QString routineCompanionName() const;
    std::optional<QString> routineRoleAnimation(const CompanionAnimationSemanticRoleGroups& groups) const;
    CompanionAnimationPlayback routineLoopingPlayback(const std::optional<QString>& name,
                                                      const QString& emote) const;
    std::optional<double> routineSceneDuration(const std::optional<QString>& name) const;
    void refreshRoutineConversationComposite();
    void setRoutinePlayback(const std::optional<QString>& name, bool loops,
                            std::vector<NativeSpineQueuedAnimation> queued = {});
    bool canContinueRoutine(const TaskContext& context, std::uint64_t sequenceID) const;
    bool routineGracefulExit(std::uint64_t sequenceID) const;

    // The needs and the talkativeness the routines weigh.
    double energyDeficit() const;
    CompanionTalkativenessLevel talkativenessLevel() const;

private:
    Parts m_parts;
};

} // namespace plumora
