#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionDriveStore.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopBrainLocomotion.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"
#include "PlumoraAppSupport/Clock.h"

namespace plumora {

DesktopAutonomyController::DesktopAutonomyController(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_gates({.stage = parts.stage,
                                                .scene = parts.scene,
                                                .chat = parts.chat,
                                                .speech = parts.speech,
                                                .menu = parts.menu,
                                                .collaborators = m_parts.collaborators,
                                                .listening = parts.listening,
                                                .swap = parts.swap,
                                                .speechPlayback = parts.speechPlayback}),
      m_context(parts.scene, m_gates, parts.collaborators.context, parts.collaborators.drive),
      m_routineStage({.clock = parts.clock,
                      .scene = parts.scene,
                      .stage = parts.stage,
                      .responses = parts.responses,
                      .talkativeness = parts.talkativeness,
                      .cooldowns = m_cooldowns,
                      .collaborators = m_parts.collaborators,
                      .routineParts = m_routineParts}),
      m_sits({.clock = parts.clock,
              .random = parts.random,
              .scene = parts.scene,
              .stage = parts.stage,
              .responses = parts.responses,
              .routines = m_routineStage,
              .gates = m_gates,
              .context = m_context,
              .collaborators = m_parts.collaborators,
              .mixedBeats = parts.mixedBeats}),
      m_hops({.clock = parts.clock,
              .random = parts.random,
              .scene = parts.scene,
              .stage = parts.stage,
              .routines = m_routineStage,
              .gates = m_gates}),
      m_holds({.clock = parts.clock,
               .random = parts.random,
               .scene = parts.scene,
               .stage = parts.stage,
               .travel = parts.travel,
               .routines = m_routineStage,
               .gates = m_gates,
               .collaborators = m_parts.collaborators,
               .inputIdle = parts.inputIdle}),
      m_excursions({.clock = parts.clock,
                    .scene = parts.scene,
                    .stage = parts.stage,
                    .routines = m_routineStage,
                    .gates = m_gates,
                    .collaborators = m_parts.collaborators}),
      m_choice({.clock = parts.clock,
                .random = parts.random,
                .stage = parts.stage,
                .scene = parts.scene,
                .travel = parts.travel,
                .cooldowns = m_cooldowns,
                .gates = m_gates,
                .context = m_context,
                .routines = m_routineStage,
                .sits = m_sits,
                .hops = m_hops,
                .holds = m_holds,
                .excursions = m_excursions,
                .activities = m_activities,
                .specialEvents = m_specialEvents,
                .landings = parts.collaborators.locomotion,
                .collaborators = m_parts.collaborators,
                .animations = parts.animations,
                .mixedBeats = parts.mixedBeats,
                .inputIdle = parts.inputIdle,
                .diagnostics = parts.diagnostics}),
      m_creator(m_gates), m_activities({.clock = parts.clock,
                                        .random = parts.random,
                                        .scene = parts.scene,
                                        .stage = parts.stage,
                                        .menu = parts.menu,
                                        .cooldowns = m_cooldowns,
                                        .gates = m_gates,
                                        .context = m_context,
                                        .choice = m_choice,
                                        .creator = m_creator,
                                        .collaborators = m_parts.collaborators,
                                        .inputIdle = parts.inputIdle}),
      m_specialEvents({.clock = parts.clock,
                       .random = parts.random,
                       .scene = parts.scene,
                       .stage = parts.stage,
                       .travel = parts.travel,
                       .cooldowns = m_cooldowns,
                       .gates = m_gates,
                       .activities = m_activities,
                       .collaborators = m_parts.collaborators}),
      m_swapWindDown({.clock = parts.clock,
                      .scene = parts.scene,
                      .stage = parts.stage,
                      .gates = m_gates,
                      .creator = m_creator,
                      .collaborators = m_parts.collaborators,
                      .animation = parts.animation,
                      .activities = parts.activityQueries,
                      .diagnostics = parts.diagnostics}),
      m_notchPresence({.clock = parts.clock,
                       .random = parts.random,
                       .scene = parts.scene,
                       .chat = parts.chat,
                       .speech = parts.speech,
                       .stage = parts.stage,
                       .gates = m_gates,
                       .notchRest = m_notchRest}),
      m_rest({.clock = parts.clock,
              .random = parts.random,
              .scene = parts.scene,
              .chat = parts.chat,
              .speech = parts.speech,
              .stage = parts.stage,
              .responses = parts.responses,
              .notchPresence = m_notchPresence,
              .collaborators = m_parts.collaborators,
              .notchRest = m_notchRest}),
      m_loop({.clock = parts.clock,
              .stage = parts.stage,
              .menu = parts.menu,
              .responses = parts.responses,
              .gates = m_gates,
              .context = m_context,
              .choice = m_choice,
              .activities = m_activities,
              .collaborators = m_parts.collaborators,
              .screens = parts.screens})
{
    connect(&m_loop, &DesktopRoamingLoop::roamingChanged, this, &DesktopAutonomyController::roamingChanged);
    connect(&m_creator, &DesktopCreatorRun::creatorActivityFamilyIDChanged, this,
            &DesktopAutonomyController::creatorActivityFamilyIDChanged);
    connect(&m_creator, &DesktopCreatorRun::creatorQueueIsPlayingChanged, this,
            &DesktopAutonomyController::creatorQueueIsPlayingChanged);
    connect(&m_creator, &DesktopCreatorRun::creatorTriggerDelaySecondsChanged, this,
            &DesktopAutonomyController::creatorTriggerDelaySecondsChanged);
    connect(&m_creator, &DesktopCreatorRun::creatorTriggerCountdownIsActiveChanged, this,
            &DesktopAutonomyController::creatorTriggerCountdownIsActiveChanged);
}

DesktopAutonomyController::~DesktopAutonomyController() = default;

void DesktopAutonomyController::refreshDockPlatformGeometry()
{
    m_parts.collaborators.locomotion.refreshDockPlatformGeometry();
}

void DesktopAutonomyController::startContextMonitoring()
{
    m_parts.collaborators.context.startContextMonitoring();
}

void DesktopAutonomyController::startBrowserAwarenessMonitoring()
{
    m_parts.collaborators.context.startBrowserAwarenessMonitoring();
}

void DesktopAutonomyController::startRenderClock()
{
    m_parts.collaborators.context.startRenderClock();
}

QCoro::Task<> DesktopAutonomyController::refreshContext(bool interactive)
{
    co_await m_parts.collaborators.context.refreshContext(interactive);
}

void DesktopAutonomyController::setActivityStage(DesktopActivityStage* stage)
{
    m_activities.setActivityStage(stage);
    m_specialEvents.setActivityStage(stage);
}

bool DesktopAutonomyController::hasPendingBrainLocomotion() const
{
    return m_parts.collaborators.brainLocomotion.pendingBrainLocomotion().has_value();
}

bool DesktopAutonomyController::menuPresented() const
{
    return m_parts.menu.menuPresented();
}

bool DesktopAutonomyController::desktopChatExpanded() const
{
    return m_parts.chat.desktopChatExpanded();
}

bool DesktopAutonomyController::desktopConversationPending() const
{
    return m_parts.chat.desktopConversationPending();
}

bool DesktopAutonomyController::desktopIsListening() const
{
    return m_gates.isListening();
}

bool DesktopAutonomyController::desktopIsSpeaking() const
{
    return m_parts.speech.desktopIsSpeaking();
}

bool DesktopAutonomyController::isDesktopIdleActivityCoolingDown(const QString& key,
                                                                 const QDateTime& now) const
{
    return m_cooldowns.isCoolingDown(key, now);
}

std::optional<CompanionDriveState> DesktopAutonomyController::advanceDrive(const QDateTime& now,
                                                                           UserPresence presence)
{
    CompanionDriveStore& drive = m_parts.collaborators.drive;
    drive.advance(now, presence);
    return drive.drive();
}

void DesktopAutonomyController::applyDriveOutcome(const BehaviorCandidate& candidate, const QDateTime& now)
{
    m_parts.collaborators.drive.applyOutcome(candidate, now);
}

QCoro::Task<>
DesktopAutonomyController::performReviewedDesktopActivityIfEligible(TaskContext context, QString familyID,
                                                                    CompanionContextCategory category)
{
    co_await m_activities.performReviewedBriskoDesktopActivityIfEligible(context, familyID, category);
}

std::optional<QString> DesktopAutonomyController::selectAutonomousPerchTarget(const QString& matchingBundleID)
{
    const std::optional<WindowSnapTarget> target =
        m_parts.collaborators.perch.selectAutonomousPerchTarget(matchingBundleID);
    return target ? std::optional<QString>(target->id) : std::nullopt;
}

bool DesktopAutonomyController::beginAutonomousSnapPerch(const QString& targetID)
{
    return m_parts.collaborators.perch.beginAutonomousSnapPerch(targetID);
}

bool DesktopAutonomyController::beginAutonomousHobbyPerch(
    const ReviewedBriskoDesktopActivityDescriptor& descriptor, double sustainSeconds)
{
    return m_parts.collaborators.perch.beginAutonomousHobbyPerch(descriptor, sustainSeconds);
}

// The perch part owns it: it spaces its own choices by it, and the behaviour choice reads it there.
void DesktopAutonomyController::setDesktopLastAutonomousPerchAt(const QDateTime& at)
{
    m_parts.collaborators.perch.setDesktopLastAutonomousPerchAt(at);
}

void DesktopAutonomyController::recordWindowPerchOutcome(const QDateTime& now)
{
    m_parts.collaborators.perch.setDesktopLastAutonomousPerchAt(now);
    m_parts.collaborators.drive.applyOutcome(
        BehaviorCandidate{BehaviorArchetype::windowPerch, BehaviorPlace::windowPerch,
                          BehaviorCandidate::Dispatch::of(BehaviorCandidate::Dispatch::Kind::windowPerch)},
        now);
}

} // namespace plumora
