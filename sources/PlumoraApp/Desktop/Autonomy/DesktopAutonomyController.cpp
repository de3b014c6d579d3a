#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"

#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraAppSupport/Clock.h"

namespace plumora {

DesktopAutonomyController::DesktopAutonomyController(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_gates({.stage = parts.stage,
                                                .scene = parts.scene,
                                                .chat = parts.chat,
                                                .speech = parts.speech,
                                                .menu = parts.menu,
                                                .neighbours = m_neighbours,
                                                .swap = parts.swap,
                                                .speechPlayback = parts.speechPlayback}),
      m_context(parts.scene, m_gates, m_neighbours), m_routineStage({.clock = parts.clock,
                                                                     .scene = parts.scene,
                                                                     .stage = parts.stage,
                                                                     .responses = parts.responses,
                                                                     .talkativeness = parts.talkativeness,
                                                                     .cooldowns = m_cooldowns,
                                                                     .neighbours = m_neighbours,
                                                                     .routineParts = m_routineParts}),
      m_sits({.clock = parts.clock,
              .random = parts.random,
              .scene = parts.scene,
              .stage = parts.stage,
              .responses = parts.responses,
              .routines = m_routineStage,
              .gates = m_gates,
              .context = m_context,
              .neighbours = m_neighbours,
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
               .neighbours = m_neighbours,
               .inputIdle = parts.inputIdle}),
      m_excursions({.clock = parts.clock,
                    .scene = parts.scene,
                    .stage = parts.stage,
                    .routines = m_routineStage,
                    .gates = m_gates,
                    .neighbours = m_neighbours}),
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
                .landings = parts.landings,
                .neighbours = m_neighbours,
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
                                        .neighbours = m_neighbours,
                                        .inputIdle = parts.inputIdle}),
      m_specialEvents({.clock = parts.clock,
                       .random = parts.random,
                       .scene = parts.scene,
                       .stage = parts.stage,
                       .travel = parts.travel,
                       .cooldowns = m_cooldowns,
                       .gates = m_gates,
                       .activities = m_activities,
                       .neighbours = m_neighbours}),
      m_swapWindDown({.clock = parts.clock,
                      .scene = parts.scene,
                      .stage = parts.stage,
                      .gates = m_gates,
                      .creator = m_creator,
                      .neighbours = m_neighbours,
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
              .neighbours = m_neighbours,
              .notchRest = m_notchRest}),
      m_loop({.clock = parts.clock,
              .stage = parts.stage,
              .menu = parts.menu,
              .responses = parts.responses,
              .gates = m_gates,
              .context = m_context,
              .choice = m_choice,
              .neighbours = m_neighbours,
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

void DesktopAutonomyController::startContextMonitoring()
{
    if (m_neighbours.context)
        m_neighbours.context->startContextMonitoring();
}

void DesktopAutonomyController::startBrowserAwarenessMonitoring()
{
    if (m_neighbours.context)
        m_neighbours.context->startBrowserAwarenessMonitoring();
}

void DesktopAutonomyController::startRenderClock()
{
    if (m_neighbours.context)
        m_neighbours.context->startRenderClock();
}

QCoro::Task<> DesktopAutonomyController::refreshContext(bool interactive)
{
    if (m_neighbours.context)
        co_await m_neighbours.context->refreshContext(interactive);
}

void DesktopAutonomyController::setActivityStage(DesktopActivityStage* stage)
{
    m_activities.setActivityStage(stage);
    m_specialEvents.setActivityStage(stage);
}

} // namespace plumora
