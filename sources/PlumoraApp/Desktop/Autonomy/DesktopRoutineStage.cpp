#include "PlumoraApp/Desktop/Autonomy/DesktopRoutineStage.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionConversationComposite.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionAmbientCommentaryGates.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionDriveStore.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Responses/TalkativenessModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCore/Behavior/DesktopIdleActivityCooldowns.h"

namespace plumora {

bool DesktopRoutineStage::activityRoutinesReady() const
{
    const DesktopActivityRoutineParts& p = m_parts.routineParts;
    return p.locomotion && p.flight && p.playback && p.resolution && p.reactions && p.ambientMoments &&
           p.presenceMoments && p.rest && p.commentary && p.status;
}

std::uint64_t DesktopRoutineStage::claimDesktopFigureForRoutine(bool clearCursorAttention)
{
    DesktopStageModel& stage = m_parts.stage;
    const std::uint64_t sequence = stage.beginDesktopMotionSequence();
    m_parts.routineParts.locomotion->holdDesktopPosition();
    stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
    if (clearCursorAttention)
        stage.clearCursorAttention();
    return sequence;
}

std::optional<QString> DesktopRoutineStage::resolveRoutineLine(const std::optional<QString>& line,
                                                               CompanionAmbientCommentaryKind kind)
{
    return m_parts.routineParts.commentary->resolvedAmbientCommentary(line, kind);
}

void DesktopRoutineStage::speakRoutineLineIfAllowed(const std::optional<QString>& shown,
                                                    const std::optional<QString>& spoken,
                                                    CompanionAmbientCommentaryKind kind)
{
    if (!spoken)
        return;
    CompanionAmbientCommentaryGates& gates = *m_parts.routineParts.commentary;
    if (gates.shouldSpeakAmbientCommentary(shown, kind) && gates.canStartAmbientDesktopThoughtSpeech(shown))
        m_parts.responses.queueDesktopThoughtSpeechIfAvailable(spoken, true);
}

void DesktopRoutineStage::setRoutineStatus(const QString& status)
{
    m_parts.routineParts.status->setStatusMessage(status);
}

void DesktopRoutineStage::recordRoutineOutcome(BehaviorArchetype archetype, const QString& cooldownKey)
{
    const QDateTime now = m_parts.clock.now();
    m_parts.collaborators.drive.applyOutcome(
        {archetype, BehaviorPlace::inPlace,
         BehaviorCandidate::Dispatch::of(BehaviorCandidate::Dispatch::Kind::sit)},
        now);
    markDesktopIdleActivityCooldown(cooldownKey, now);
}

void DesktopRoutineStage::markDesktopIdleActivityCooldown(const QString& key, const QDateTime& referenceDate)
{
    m_parts.cooldowns.markDesktopIdleActivityCooldown(key, referenceDate);
}

QString DesktopRoutineStage::routineCompanionName() const
{
    return m_parts.chat.companionName();
}

std::optional<QString>
DesktopRoutineStage::routineRoleAnimation(const CompanionAnimationSemanticRoleGroups& groups) const
{
    return m_parts.routineParts.resolution->semanticAnimationName(groups, std::nullopt,
                                                                  CompanionAnimationSemanticRoleSet{});
}

CompanionAnimationPlayback DesktopRoutineStage::routineLoopingPlayback(const std::optional<QString>& name,
                                                                       const QString& emote) const
{
    CompanionAnimationPlayback playback;
    playback.animationName = name;
    playback.loops = true;
    playback.emote = emote;
    return playback;
}

std::optional<double> DesktopRoutineStage::routineSceneDuration(const std::optional<QString>& name) const
{
    const auto scene = m_parts.scene.companionScene();
    if (!scene)
        return std::nullopt;
    return scene->duration(name);
}

void DesktopRoutineStage::refreshRoutineConversationComposite()
{
    m_parts.conversationComposite.refreshConversationCompositeForBaseChangeIfActive();
}

void DesktopRoutineStage::setRoutinePlayback(const std::optional<QString>& name, bool loops,
                                             std::vector<NativeSpineQueuedAnimation> queued)
{
    m_parts.routineParts.playback->setCompanionPlayback(name, loops, {}, std::move(queued), true, 1.0f);
}

bool DesktopRoutineStage::canContinueRoutine(const TaskContext& context, std::uint64_t sequenceID) const
{
    return m_parts.routineParts.locomotion->canContinueAutonomousDesktopRoutine(&context, sequenceID, false,
                                                                                false);
}

bool DesktopRoutineStage::routineGracefulExit(std::uint64_t sequenceID) const
{
    return m_parts.routineParts.locomotion->desktopRoutineAbortIsConversationGracefulExit(sequenceID);
}

double DesktopRoutineStage::energyDeficit() const
{
    return m_parts.collaborators.drive.energyDeficit();
}

CompanionTalkativenessLevel DesktopRoutineStage::talkativenessLevel() const
{
    return m_parts.talkativeness.talkativenessLevel();
}

} // namespace plumora
