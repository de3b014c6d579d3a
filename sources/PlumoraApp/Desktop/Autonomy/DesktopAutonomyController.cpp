#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Desktop/Activities/Lines/PlumoraAmbientCommentaryLibrary.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionAmbientCommentaryGates.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionDriveStore.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopBrainLocomotion.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopGagBracket.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchController.h"
#include "PlumoraApp/Desktop/Placement/NotchAmbientBeats.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Responses/CompanionRestController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/ShellHosts/MenuPanelPresence.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCore/Behavior/CompanionAutonomyBehaviorPolicy.h"

namespace plumora {

ChatTurnAutonomy::~ChatTurnAutonomy() = default;

namespace {

CompanionAmbientCommentaryKind notchCommentaryKind(NotchCommentaryKind kind)
{
    switch (kind) {
    case NotchCommentaryKind::notchGreeting:
        return CompanionAmbientCommentaryKind::notchGreeting;
    case NotchCommentaryKind::notchWatch:
        return CompanionAmbientCommentaryKind::notchWatch;
    case NotchCommentaryKind::notchGlance:
        break;
    }
    return CompanionAmbientCommentaryKind::notchGlance;
}

} // namespace

DesktopAutonomyController::DesktopAutonomyController(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_gates({.stage = parts.stage,
                                                .scene = parts.scene,
                                                .chat = parts.chat,
                                                .speech = parts.speech,
                                                .menu = parts.menu,
                                                .collaborators = m_parts.collaborators,
                                                .swap = parts.swap,
                                                .conversationComposite = parts.conversationComposite,
                                                .speechPlayback = parts.speechPlayback}),
      m_context({.scene = parts.scene,
                 .gates = m_gates,
                 .monitor = parts.collaborators.context,
                 .drive = parts.collaborators.drive,
                 .excursions = parts.collaborators.excursions}),
      m_routineStage({.clock = parts.clock,
                      .scene = parts.scene,
                      .stage = parts.stage,
                      .chat = parts.chat,
                      .responses = parts.responses,
                      .talkativeness = parts.talkativeness,
                      .cooldowns = m_cooldowns,
                      .collaborators = m_parts.collaborators,
                      .routineParts = m_parts.routineParts,
                      .conversationComposite = parts.conversationComposite}),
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
      m_stretchReminder({.clock = parts.clock,
                         .random = parts.random,
                         .scene = parts.scene,
                         .stage = parts.stage,
                         .routines = m_routineStage,
                         .gates = m_gates,
                         .reminders = parts.collaborators.reminders}),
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
                .stretchReminder = m_stretchReminder,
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
                                        .animation = parts.animation,
                                        .activityQueries = parts.activityQueries,
                                        .conversation = parts.conversation,
                                        .venues = parts.venues,
                                        .travelPlans = parts.travelPlans,
                                        .status = parts.status,
                                        .replyThinking = parts.replyThinking,
                                        .inputIdle = parts.inputIdle}),
      m_specialEvents({.clock = parts.clock,
                       .random = parts.random,
                       .scene = parts.scene,
                       .stage = parts.stage,
                       .travel = parts.travel,
                       .cooldowns = m_cooldowns,
                       .gates = m_gates,
                       .activities = m_activities,
                       .collaborators = m_parts.collaborators,
                       .animation = parts.animation,
                       .status = parts.status}),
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
                       .notchRest = m_parts.notchRest}),
      m_rest({.clock = parts.clock,
              .random = parts.random,
              .scene = parts.scene,
              .chat = parts.chat,
              .speech = parts.speech,
              .stage = parts.stage,
              .responses = parts.responses,
              .notchPresence = m_notchPresence,
              .collaborators = m_parts.collaborators,
              .notchRest = m_parts.notchRest}),
      m_loop({.clock = parts.clock,
              .stage = parts.stage,
              .scene = parts.scene,
              .menu = parts.menu,
              .responses = parts.responses,
              .gates = m_gates,
              .context = m_context,
              .choice = m_choice,
              .activities = m_activities,
              .collaborators = m_parts.collaborators,
              .holdsStill = parts.holdsStill,
              .walkRoute = parts.walkRoute})
{
    connect(&m_loop, &DesktopRoamingLoop::roamingChanged, this, &DesktopAutonomyController::roamingChanged);
}

DesktopAutonomyController::~DesktopAutonomyController() = default;

void DesktopAutonomyController::refreshWalkablePlatforms()
{
    m_parts.collaborators.locomotion.refreshWalkablePlatforms();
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

void DesktopAutonomyController::persistDriveIfNeeded(bool force, const QDateTime& now)
{
    m_parts.collaborators.drive.persistIfNeeded(force, now);
}

void DesktopAutonomyController::setLastAmbientSpeechAt(const QDateTime& at)
{
    m_parts.commentary.setLastAmbientSpeechAt(at);
}

QCoro::Task<> DesktopAutonomyController::refreshContext(bool interactive)
{
    co_await m_parts.collaborators.context.refreshContext(interactive);
}

bool DesktopAutonomyController::menuPresented() const
{
    return m_parts.menu.menuPresented();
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

void DesktopAutonomyController::recordWindowPerchOutcome(const QDateTime& now)
{
    m_parts.collaborators.perch.setDesktopLastAutonomousPerchAt(now);
    m_parts.collaborators.drive.applyOutcome(
        BehaviorCandidate{BehaviorArchetype::windowPerch, BehaviorPlace::windowPerch,
                          BehaviorCandidate::Dispatch::of(BehaviorCandidate::Dispatch::Kind::windowPerch)},
        now);
}

QStringList DesktopAutonomyController::landingReactionCandidates(DesktopLandingResponseContext context) const
{
    return PlumoraAmbientCommentaryLibrary::landingReactionCandidates(context);
}

std::optional<QString>
DesktopAutonomyController::resolvedLandingCommentary(const std::optional<QString>& line)
{
    return m_parts.commentary.resolvedAmbientCommentary(line, CompanionAmbientCommentaryKind::landing);
}

bool DesktopAutonomyController::allowsAmbientSpeech(const QString& line) const
{
    // The voice-frequency roll first, as every autonomous line takes it, then the surface's gate.
    return m_parts.commentary.shouldSpeakAmbientCommentary(line, CompanionAmbientCommentaryKind::landing) &&
           m_parts.commentary.canStartAmbientDesktopThoughtSpeech(line);
}

std::optional<CompanionAnimationPlayback> DesktopAutonomyController::quietPerchPlayback() const
{
    return m_excursions.contextExcursionPlayback(DesktopContextExcursionStyle::quietPerch);
}

QCoro::Task<> DesktopAutonomyController::windDownRestingPose(TaskContext context)
{
    co_await m_swapWindDown.windDownDesktopRestingPoseForCompanionSwapIfNeeded(std::move(context));
}

void DesktopAutonomyController::beginWalk(const DesktopTravelPlan& plan)
{
    m_parts.collaborators.locomotion.beginDesktopWalk(plan);
}

void DesktopAutonomyController::completeWalk(double progress)
{
    m_parts.collaborators.locomotion.completeDesktopWalk(progress);
}

QCoro::Task<> DesktopAutonomyController::walkCycle(TaskContext context, DesktopTravelPlan plan)
{
    co_await m_parts.collaborators.locomotion.performDesktopWalkCycle(std::move(context), std::move(plan),
                                                                      false);
}

QCoro::Task<> DesktopAutonomyController::turn(TaskContext context, DesktopCompanionFacing facing,
                                              std::uint64_t sequenceID)
{
    // Whether the turn was cut short is not the swap's concern: its guards look afterwards.
    co_await m_parts.collaborators.locomotion.turn().performDesktopTurn(std::move(context), facing,
                                                                        sequenceID);
}

bool DesktopAutonomyController::perchActive() const
{
    return m_parts.stage.desktopActivePerchPlatformID().has_value() ||
           m_parts.collaborators.perch.perchTaskRunning();
}

void DesktopAutonomyController::cancelActivePerch()
{
    m_parts.collaborators.perch.cancelActiveSnapPerch(SnapPerchExitReason::replaced);
}

void DesktopAutonomyController::cancelActiveDesktopGags()
{
    m_parts.collaborators.gags.cancelActiveDesktopGags();
}

void DesktopAutonomyController::setNotchPresence(NotchPresenceState state, bool syncPlayback)
{
    m_notchPresence.setNotchPresence(state, std::nullopt, syncPlayback, false, std::nullopt, true);
}

std::optional<QString> DesktopAutonomyController::contextCue(const ContextSnapshot& context) const
{
    return m_parts.collaborators.context.contextCue(context);
}

std::pair<double, double>
DesktopAutonomyController::notchQuietGapRange(CompanionTalkativenessLevel level,
                                              CompanionContextCategory category) const
{
    const BehaviorSecondsRange range = CompanionAutonomyBehaviorPolicy::notchQuietGapRange(level, category);
    return {range.lower, range.upper};
}

std::optional<QString>
DesktopAutonomyController::resolvedAmbientCommentary(const std::optional<QString>& line,
                                                     NotchCommentaryKind kind)
{
    return m_parts.commentary.resolvedAmbientCommentary(line, notchCommentaryKind(kind));
}

bool DesktopAutonomyController::shouldSpeakAmbientCommentary(const std::optional<QString>& line,
                                                             NotchCommentaryKind kind) const
{
    return m_parts.commentary.shouldSpeakAmbientCommentary(line, notchCommentaryKind(kind));
}

bool DesktopAutonomyController::canStartAmbientNotchSpeech(const std::optional<QString>& line) const
{
    return m_parts.commentary.canStartAmbientNotchSpeech(line);
}

} // namespace plumora
