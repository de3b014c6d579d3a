#include "PlumoraApp/Desktop/Locomotion/DesktopLedgeHop.h"

#include "PlumoraApp/Companion/CompanionConversationComposite.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopDockHopTiming.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionMetrics.h"
#include "PlumoraApp/Desktop/Stage/DesktopFigureSettling.h"

#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticChoice.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace plumora {

namespace {

// One frame of the lift's animation.
constexpr auto kHopFrame = std::chrono::milliseconds(16);

// The mixes a tuned hop changed on a scene, put back when the hop ends however it ends.
class ReplacedMixes
{
public:
    ~ReplacedMixes() { restore(); }

    void replace(const std::shared_ptr<NativeSpineScene>& scene, const QString& from, const QString& to,
                 float seconds)
    {
        m_scene = scene;
        m_entries.push_back({from, to, scene->mixDurationOverride(from, to)});
        scene->setMixDurationOverride(from, to, seconds);
    }

    void restore()
    {
        if (m_scene)
            for (const Entry& entry : m_entries)
                m_scene->setMixDurationOverride(entry.from, entry.to, entry.seconds);
        m_entries.clear();
        m_scene.reset();
    }

private:
    struct Entry
    {
        QString from;
        QString to;
        float seconds;
    };
    std::shared_ptr<NativeSpineScene> m_scene;
    std::vector<Entry> m_entries;
};

std::optional<QString> hopClipName(const QString& name)
{
    return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}

} // namespace

std::optional<CompanionJumpVariantManifest> DesktopLedgeHop::weightedJumpVariant()
{
    const CompanionPack* pack = m_parts.scene.selectedPack();
    if (!pack || !pack->manifest().animations)
        return std::nullopt;
    return weightedChoice(
        pack->manifest().animations->jump, [](const auto& variant) { return variant.weight; },
        m_parts.random);
}

QCoro::Task<bool> DesktopLedgeHop::animateDockPlatformHopLift(TaskContext context, std::uint64_t sequenceID,
                                                              double from, double to, double duration,
                                                              double apexBoost, bool accelerates)
{
    DesktopStageModel& stage = m_parts.stage;
    const auto setLift = [this](double lift) {
        m_parts.settling.withoutAnimation([&] { m_parts.stage.setDesktopCompanionLift(lift); });
    };
    if (duration <= 0) {
        setLift(to);
        co_return stage.desktopMotionSequenceID() == sequenceID;
    }
    Clock& clock = stage.clock();
    const Duration start = clock.monotonicNow();
    while (true) {
        if (stage.desktopMotionSequenceID() != sequenceID) {
            stage.setDesktopIsAirborne(false);
            co_return false;
        }
        const double t = std::clamp(toSeconds(clock.monotonicNow() - start) / duration, 0.0, 1.0);
        const double eased = accelerates ? t * t : t * t * (3 - 2 * t);
        setLift(from + (to - from) * eased + std::sin(std::numbers::pi * t) * apexBoost);
        if (t >= 1)
            break;
        // A cancelled task would wake every frame at once and spin; it lands the lift instead.
        if (co_await context.sleepTolerant(kHopFrame))
            break;
    }
    setLift(to);
    co_return stage.desktopMotionSequenceID() == sequenceID;
}

QCoro::Task<bool> DesktopLedgeHop::performDockPlatformHop(
    TaskContext context, std::uint64_t sequenceID, double atProgress, double targetLift,
    std::optional<CompanionJumpVariantManifest> jumpVariant, std::optional<DesktopJumpLabValues> tuning)
{
    // The hop changes only the height; the figure keeps its progress and facing throughout.
    Q_UNUSED(atProgress);
    DesktopStageModel& stage = m_parts.stage;
    const double from = stage.desktopCompanionLift();
    stage.setDesktopIsAirborne(true);

    std::optional<QString> takeoff;
    std::optional<QString> airborne;
    std::optional<QString> landing;
    if (jumpVariant) {
        takeoff = hopClipName(jumpVariant->phase1);
        airborne = hopClipName(jumpVariant->phase2);
        landing = hopClipName(jumpVariant->phase3);
    } else {
        using Role = CompanionAnimationSemanticRole;
        const CompanionAnimationSemanticRoleGroups groups = {
            {Role::jumpAirborne}, {Role::comfortable}, {Role::idle}};
        airborne = m_parts.resolution.semanticAnimationName(groups, std::nullopt,
                                                            CompanionAnimationSemanticRoleSet{});
        if (!airborne)
            airborne = m_parts.playback.randomIdleAnimationName(nullptr, false);
    }

    const auto scene = m_parts.scene.companionScene();
    DesktopDockHopTiming::Inputs inputs;
    inputs.fromLift = from;
    inputs.targetLift = targetLift;
    inputs.tuning = tuning;
    if (jumpVariant)
        inputs.manifest = jumpVariant->dockHop;
    inputs.hasTakeoffClip = takeoff.has_value();
    inputs.hasLandingClip = landing.has_value();
    inputs.airborneClipHold = m_parts.metrics.jumpAirborneHoldDuration(jumpVariant ? airborne : std::nullopt);
    if (scene && takeoff)
        inputs.takeoffClipDuration = scene->duration(takeoff);
    if (scene && landing)
        inputs.landingClipDuration = scene->duration(landing);
    const DesktopDockHopTiming timing = DesktopDockHopTiming::make(inputs);

    ReplacedMixes mixes;
    if (tuning && jumpVariant && scene) {
        if (takeoff && airborne)
            mixes.replace(scene, *takeoff, *airborne, float(tuning->crossfadeUp));
        if (airborne && landing)
            mixes.replace(scene, *airborne, *landing, float(tuning->crossfadeDown));
    }
    const bool airborneLoops =
        m_parts.metrics.jumpAirbornePoseLoops(airborne, timing.airborneWindow, timing.airborneDivisor);

    const auto abort = [this, &mixes] {
        m_parts.stage.setDesktopIsAirborne(false);
        mixes.restore();
        return false;
    };

    if (takeoff) {
        std::vector<NativeSpineQueuedAnimation> queue;
        if (airborne)
            queue.push_back(NativeSpineQueuedAnimation{*airborne, airborneLoops, 0});
        m_parts.playback.setCompanionPlayback(takeoff, false, {}, std::move(queue), true, timing.speed);
    } else {
        m_parts.playback.setCompanionPlayback(airborne, airborneLoops, {}, {}, true, timing.speed);
    }
    m_parts.conversationComposite.refreshConversationCompositeForBaseChangeIfActive();
    co_await context.sleepTolerant(seconds(timing.takeoffWait));
    if (stage.desktopMotionSequenceID() != sequenceID)
        co_return abort();

    // Named first: GCC 12 mishandles a coroutine call built inside a co_await in a condition.
    QCoro::Task<bool> lifting = animateDockPlatformHopLift(
        context, sequenceID, from, targetLift, timing.flightDuration, timing.apexBoost, timing.accelerates);
    if (!co_await std::move(lifting))
        co_return abort();

    if (landing) {
        m_parts.playback.setCompanionPlayback(landing, false, {}, {}, true, timing.speed);
        m_parts.conversationComposite.refreshConversationCompositeForBaseChangeIfActive();
        co_await context.sleepTolerant(seconds(timing.landingWait));
    }

    if (stage.desktopMotionSequenceID() != sequenceID)
        co_return abort();
    stage.setDesktopIsAirborne(false);
    m_parts.settling.withoutAnimation([&] { stage.setDesktopCompanionLift(targetLift); });
    const bool mayContinue =
        m_parts.routines.canContinueAutonomousDesktopRoutine(&context, sequenceID, false, true);
    mixes.restore();
    co_return mayContinue;
}

} // namespace plumora
