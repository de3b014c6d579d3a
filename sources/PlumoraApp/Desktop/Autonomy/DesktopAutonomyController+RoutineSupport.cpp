#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionAmbientCommentaryGates.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionDriveStore.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Stage/DesktopNeighbourPorts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraAppSupport/Clock.h"

namespace plumora {

bool DesktopAutonomyController::activityRoutinesReady() const
{
    const ActivityRoutineParts& p = m_routineParts;
    return p.locomotion && p.flight && p.playback && p.resolution && p.reactions && p.ambientMoments &&
           p.presenceMoments && p.rest && p.commentary && p.status;
}

std::uint64_t DesktopAutonomyController::claimDesktopFigureForRoutine(bool clearCursorAttention)
{
    DesktopStageModel& stage = m_parts.stage;
    const std::uint64_t sequence = stage.beginDesktopMotionSequence();
    m_routineParts.locomotion->holdDesktopPosition();
    stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
    if (clearCursorAttention)
        stage.clearCursorAttention();
    return sequence;
}

std::optional<QString> DesktopAutonomyController::resolveRoutineLine(const std::optional<QString>& line,
                                                                     CompanionAmbientCommentaryKind kind)
{
    return m_routineParts.commentary->resolvedAmbientCommentary(line, kind);
}

void DesktopAutonomyController::speakRoutineLineIfAllowed(const std::optional<QString>& shown,
                                                          const std::optional<QString>& spoken,
                                                          CompanionAmbientCommentaryKind kind)
{
    if (!spoken)
        return;
    CompanionAmbientCommentaryGates& gates = *m_routineParts.commentary;
    if (gates.shouldSpeakAmbientCommentary(shown, kind) && gates.canStartAmbientDesktopThoughtSpeech(shown))
        m_parts.responses.queueDesktopThoughtSpeechIfAvailable(spoken, true);
}

void DesktopAutonomyController::setRoutineStatus(const QString& status)
{
    m_routineParts.status->setStatusMessage(status);
}

void DesktopAutonomyController::recordRoutineOutcome(BehaviorArchetype archetype, const QString& cooldownKey)
{
    const QDateTime now = m_parts.clock.now();
    if (m_neighbours.drive)
        m_neighbours.drive->applyOutcome(
            {archetype, BehaviorPlace::inPlace,
             BehaviorCandidate::Dispatch::of(BehaviorCandidate::Dispatch::Kind::sit)},
            now);
    markDesktopIdleActivityCooldown(cooldownKey, now);
}

QString DesktopAutonomyController::routineCompanionName() const
{
    const CompanionNaming* naming = m_parts.stage.neighbours().naming;
    return naming ? naming->companionName() : QString();
}

std::optional<QString>
DesktopAutonomyController::routineRoleAnimation(const CompanionAnimationSemanticRoleGroups& groups) const
{
    return m_routineParts.resolution->semanticAnimationName(groups, std::nullopt,
                                                            CompanionAnimationSemanticRoleSet{});
}

CompanionAnimationPlayback
DesktopAutonomyController::routineLoopingPlayback(const std::optional<QString>& name,
                                                  const QString& emote) const
{
    CompanionAnimationPlayback playback;
    playback.animationName = name;
    playback.loops = true;
    playback.emote = emote;
    return playback;
}

std::optional<double>
DesktopAutonomyController::routineSceneDuration(const std::optional<QString>& name) const
{
    const auto scene = m_parts.scene.companionScene();
    if (!scene)
        return std::nullopt;
    return scene->duration(name);
}

void DesktopAutonomyController::refreshRoutineConversationComposite()
{
    if (CompanionAnimationChoice* choice = m_parts.stage.neighbours().animationChoice)
        choice->refreshConversationCompositeForBaseChangeIfActive();
}

void DesktopAutonomyController::setRoutinePlayback(const std::optional<QString>& name, bool loops,
                                                   std::vector<NativeSpineQueuedAnimation> queued)
{
    m_routineParts.playback->setCompanionPlayback(name, loops, {}, std::move(queued), true, 1.0f);
}

bool DesktopAutonomyController::canContinueRoutine(const TaskContext& context, std::uint64_t sequenceID) const
{
    return m_routineParts.locomotion->canContinueAutonomousDesktopRoutine(&context, sequenceID, false, false);
}

bool DesktopAutonomyController::routineGracefulExit(std::uint64_t sequenceID) const
{
    return m_routineParts.locomotion->desktopRoutineAbortIsConversationGracefulExit(sequenceID);
}

} // namespace plumora
