#include "PlumoraApp/Desktop/Autonomy/DesktopSpecialEvents.h"

#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionDriveStore.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyGates.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopReviewedActivities.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Responses/DesktopTravelChooser.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticChoice.h"
#include "PlumoraCore/Behavior/CompanionBehaviorTuning.h"
#include "PlumoraCore/Behavior/DesktopIdleActivityCooldowns.h"

#include <QScopeGuard>

#include <algorithm>
#include <chrono>

namespace plumora {

namespace {
constexpr double kSpecialEventFallback = 2;
constexpr double kSpecialEventLower = 0.5;
constexpr double kSpecialEventUpper = 18;
constexpr double kSpecialEventStrollDistance = 0.22;
constexpr std::pair<double, double> kSpecialEventStrollVariance{0.82, 1.22};

const QString kSpecialEventVacuum = QStringLiteral("vacuum_suck");
const QString kSpecialEventSixSeven = QStringLiteral("_67");
const QString kSpecialEventSiren = QStringLiteral("siren");

} // namespace

DesktopSpecialEvents::DesktopSpecialEvents(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
}

DesktopSpecialEvents::~DesktopSpecialEvents() = default;

std::vector<CompanionWeightedAnimationManifest> DesktopSpecialEvents::availableSpecialEvents() const
{
    std::vector<CompanionWeightedAnimationManifest> available;
    const CompanionPack* pack = m_parts.scene.selectedPack();
    if (!pack || !pack->manifest().animations || !pack->manifest().animations->specialEvents)
        return available;
    for (const auto& entry : *pack->manifest().animations->specialEvents)
        if (m_parts.activities.sceneHasActivityClip(entry.animation))
            available.push_back(entry);
    return available;
}

std::vector<QString> DesktopSpecialEvents::availableSpecialEventClips(const QString& marker) const
{
    std::vector<QString> clips;
    for (const auto& entry : availableSpecialEvents())
        if (entry.animation.toLower().contains(marker))
            clips.push_back(entry.animation);
    return clips;
}

bool DesktopSpecialEvents::packHasSpecialEvents() const
{
    return !availableSpecialEvents().empty();
}

QCoro::Task<> DesktopSpecialEvents::runDesktopSpecialEvent(TaskContext context, QString clip, bool isDev)
{
    DesktopStageModel& stage = m_parts.stage;
    const std::uint64_t owned = stage.beginDesktopMotionSequence();
    m_parts.collaborators.locomotion.holdDesktopPosition();
    stage.clearCursorAttention();
    stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
    stage.setDesktopPresenceMessage(std::nullopt);
    CompanionRuntimeState state = m_parts.scene.state();
    state.lastEmote = QStringLiteral("playful");
    m_parts.scene.setState(state);
    m_parts.animation.playback.setCompanionPlayback(clip, false, {}, {}, true, 1.0f);
    m_parts.collaborators.specialEventGag.specialEventClipStarted(clip, owned, isDev);

    co_await context.sleepTolerant(seconds(m_parts.activities.activityClipWait(
        clip, kSpecialEventFallback, kSpecialEventLower, kSpecialEventUpper)));
    m_parts.collaborators.specialEventGag.specialEventClipEnded(owned);

    const bool maySettle = isDev ? stage.desktopMotionSequenceID() == owned && !stage.desktopIsDragging() &&
                                       !stage.desktopIsAirborne()
                                 : m_parts.gates.canSettleDesktopRoutineEndPose(owned, &context);
    if (maySettle) {
        m_parts.collaborators.locomotion.restoreDesktopIdlePose(true, false);
    }
    if (!isDev)
        m_parts.cooldowns.markDesktopIdleActivityCooldown(QStringLiteral("ambient:specialEvent"),
                                                          m_parts.clock.now());
}

QCoro::Task<> DesktopSpecialEvents::performDesktopSpecialEvent(TaskContext context, CompanionContextCategory)
{
    m_parts.gates.adjustInPlaceActivityMenuToleranceDepth(1);
    struct MenuToleranceRelease
    {
        DesktopAutonomyGates& gates;
        ~MenuToleranceRelease() { gates.adjustInPlaceActivityMenuToleranceDepth(-1); }
    } release{m_parts.gates};

    const auto pick = weightedChoice(
        availableSpecialEvents(),
        [](const CompanionWeightedAnimationManifest& entry) { return entry.weight; }, m_parts.random);
    if (pick) {
        co_await runDesktopSpecialEvent(context, pick->animation, false);
        m_parts.collaborators.drive.applyOutcome(
            BehaviorCandidate{
                BehaviorArchetype::specialEvent, BehaviorPlace::inPlace,
                BehaviorCandidate::Dispatch::of(BehaviorCandidate::Dispatch::Kind::specialEvent)},
            m_parts.clock.now());
        co_return;
    }
    if (m_parts.activities.secondsSinceLastUserInput() <
        CompanionBehaviorTuning::standard().presenceActiveThreshold) {
        m_parts.collaborators.locomotion.restoreDesktopIdlePose(true, false);
        co_return;
    }
    const DesktopTravelPlan plan = m_parts.travel.nextDesktopTravelPlan(
        std::nullopt, kSpecialEventStrollDistance, kSpecialEventStrollVariance);
    co_await m_parts.collaborators.locomotion.performDesktopWalkCycle(context, plan, false);
}

void DesktopSpecialEvents::startDesktopSpecialEvent(const QString& clip, bool isDev)
{
    // The controller owns the task, so it ends with the controller.
    startTask(m_parts.clock, &m_tasks, QStringLiteral("special event"),
              [this, clip, isDev](TaskContext context) -> QCoro::Task<> {
                  co_await runDesktopSpecialEvent(context, clip, isDev);
              });
}

bool DesktopSpecialEvents::specialEventTriggerRefused(const QString& notOnDesktopMessage)
{
    if (m_parts.scene.state().activePlacement != CompanionPlacement::desktop) {
        m_parts.status.setStatusMessage(notOnDesktopMessage);
        return true;
    }
    return m_parts.stage.desktopIsDragging() || m_parts.stage.desktopIsAirborne();
}

void DesktopSpecialEvents::creatorTriggerSpecialEvent(const QString& clip)
{
    const QString name = m_parts.animation.companionName();
    if (specialEventTriggerRefused(QStringLiteral("Move ") + name +
                                   QStringLiteral(" to the desktop to play events")))
        return;
    if (!m_parts.activities.sceneHasActivityClip(clip)) {
        m_parts.status.setStatusMessage(name + QStringLiteral(" is missing the ") + clip +
                                        QStringLiteral(" clip"));
        return;
    }
    startDesktopSpecialEvent(clip, true);
}

void DesktopSpecialEvents::devTriggerWindowVacuum()
{
    const QString name = m_parts.animation.companionName();
    if (specialEventTriggerRefused(QStringLiteral("Move ") + name +
                                   QStringLiteral(" to the desktop to test the vacuum")))
        return;
    const std::vector<QString> clips = availableSpecialEventClips(kSpecialEventVacuum);
    if (clips.empty()) {
        m_parts.status.setStatusMessage(name + QStringLiteral(" has no vacuum clip to test"));
        return;
    }
    startDesktopSpecialEvent(clips[std::size_t(m_parts.random.uniformInt(0, std::int64_t(clips.size()) - 1))],
                             true);
}

void DesktopSpecialEvents::devTriggerSixSeven()
{
    const QString name = m_parts.animation.companionName();
    if (specialEventTriggerRefused(QStringLiteral("Move ") + name +
                                   QStringLiteral(" to the desktop to test 6-7")))
        return;
    const std::vector<QString> clips = availableSpecialEventClips(kSpecialEventSixSeven);
    if (clips.empty()) {
        m_parts.status.setStatusMessage(name + QStringLiteral(" has no 6-7 clip to test"));
        return;
    }
    startDesktopSpecialEvent(clips.front(), true);
}

bool DesktopSpecialEvents::fireAmbientSiren(bool isDev)
{
    return fireAmbientSpecialEvent(kSpecialEventSiren, &DesktopAutonomyGates::sirenSpecialEventIsActive,
                                   &DesktopAutonomyGates::setSirenSpecialEventIsActive, isDev);
}

bool DesktopSpecialEvents::fireAmbientVacuum()
{
    return fireAmbientSpecialEvent(kSpecialEventVacuum, &DesktopAutonomyGates::vacuumSpecialEventIsActive,
                                   &DesktopAutonomyGates::setVacuumSpecialEventIsActive, false);
}

bool DesktopSpecialEvents::fireAmbientSpecialEvent(const QString& marker,
                                                   bool (DesktopAutonomyGates::*isActive)() const,
                                                   void (DesktopAutonomyGates::*setActive)(bool), bool isDev)
{
    if ((m_parts.gates.*isActive)())
        return false;
    const std::vector<QString> clips = availableSpecialEventClips(marker);
    if (clips.empty())
        return false;
    const QString clip = clips[std::size_t(m_parts.random.uniformInt(0, std::int64_t(clips.size()) - 1))];
    (m_parts.gates.*setActive)(true);
    startTask(m_parts.clock, &m_tasks, marker,
              [this, clip, isDev, setActive](TaskContext context) -> QCoro::Task<> {
                  // A cancelled performance must not keep refusing every later one.
                  const auto clearFlag =
                      qScopeGuard([this, setActive] { (m_parts.gates.*setActive)(false); });
                  co_await runDesktopSpecialEvent(context, clip, isDev);
              });
    return true;
}

} // namespace plumora
