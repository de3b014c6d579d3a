#include "PlumoraApp/Desktop/Responses/DesktopThrowFlight.h"

#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionViewTransaction.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticChoice.h"
#include "PlumoraCore/Stage/DesktopCompanionDrag.h"
#include "PlumoraCore/Stage/DesktopThrowSimulation.h"
#include "PlumoraPlatformKit/Screens/ScreenGeometry.h"

#include <algorithm>
#include <cmath>

namespace plumora {

namespace {

// Touchdown clips: the pack's own landing is held to 0.6...2 s, a jump's landing phase to
// 0.12...0.46 s (0.24 s without a scene).
constexpr double kShortestFallDown = 0.6;
constexpr double kLongestFallDown = 2.0;
constexpr double kShortestJumpLanding = 0.12;
constexpr double kLongestJumpLanding = 0.46;
constexpr double kJumpLandingWithoutScene = 0.24;
// Below this sideways speed the figure keeps facing where it faced.
constexpr double kFacingSpeed = 5;

double clampedProgress(double progress)
{
    return std::clamp(progress, 0.0, 1.0);
}

// The first contact and the clip it started.
struct Touchdown
{
    double impactSpeed = 0;
    double clipSeconds = 0;
    double at = 0;
};

} // namespace

DesktopThrowFlight::DesktopThrowFlight(Parts parts, QObject* parent)
    : QObject(parent), m_stage(parts.stage), m_scene(parts.scene), m_playback(parts.playback),
      m_random(parts.random), m_screens(parts.screens), m_transaction(parts.transaction)
{
}

DesktopThrowFlight::~DesktopThrowFlight() = default;

bool DesktopThrowFlight::owns(std::uint64_t sequenceID) const
{
    return m_stage.desktopMotionSequenceID() == sequenceID;
}

void DesktopThrowFlight::playGlide(const QString& name)
{
    m_playback.setCompanionPlayback(name, true, {}, {}, true, 1.0f);
}

QCoro::Task<DesktopFlightOutcome> DesktopThrowFlight::flyDesktopFlight(TaskContext context,
                                                                       DesktopFlight flight)
{
    const DesktopFlightOutcome cutShort{};
    Clock& clock = m_stage.clock();
    const auto uptime = [&clock] { return toSeconds(clock.monotonicNow()); };
    DesktopThrowSimulation simulation = DesktopThrowSimulation::launchedFrom(flight.launch);
    const double width = std::max(1.0, flight.launch.width);
    double previousStepAt = uptime() - 1.0 / 60;
    double flightTime = 0;
    bool launchPhaseDone = !flight.thrown;
    std::optional<Touchdown> touchdown;
    if (context.isCancelled())
        co_return cutShort;

    for (;;) {
        const double now = uptime();
        const double dt = std::clamp(now - previousStepAt, 0.0, longestStepSeconds);

        if (!launchPhaseDone && (flightTime + dt >= flight.launch.launchHoldSeconds ||
                                 simulation.throwVelocityY + simulation.gravityVelocityY <= apexRiseSpeed)) {
            if (flight.glideAnimationName) {
                if (!owns(flight.sequenceID))
                    co_return cutShort;
                playGlide(*flight.glideAnimationName);
            }
            launchPhaseDone = true;
        }

        const auto result = simulation.step(dt, 0.0);

        double progress = simulation.x / width;
        if (progress <= 0 || progress >= 1) {
            const bool towardRight = progress >= 1;
            if (crossToNeighbouringDisplay(flight.sequenceID, towardRight)) {
                // The stage width stays the one of the launch.
                simulation.x = width * (towardRight ? crossedInset : 1 - crossedInset);
            } else {
                simulation.x = towardRight ? width : 0;
                simulation.velocityX = 0;
            }
            progress = simulation.x / width;
        }

        const bool atRest = result.kind == DesktopThrowSimulation::TickKind::settled;
        if (!atRest && result.isFirstContact()) {
            const double touchedAt = uptime();
            const auto clipSeconds = playTouchdownClip(flight.sequenceID);
            if (!clipSeconds)
                co_return cutShort;
            touchdown = Touchdown{result.impactSpeed, *clipSeconds, touchedAt};
        }

        if (!owns(flight.sequenceID))
            co_return cutShort;
        const auto write = [&] {
            m_stage.setDesktopCompanionPlace(clampedProgress(progress), simulation.lift);
            if (std::abs(simulation.velocityX) > kFacingSpeed)
                m_stage.setDesktopCompanionFacing(simulation.velocityX >= 0 ? DesktopCompanionFacing::right
                                                                            : DesktopCompanionFacing::left);
        };
        if (m_transaction)
            m_transaction->withoutAnimation(write);
        else
            write();
        if (atRest)
            break;

        const auto pause = seconds(stepSeconds);
        if (co_await context.sleepTolerant(pause))
            co_return cutShort;
        flightTime += dt;
        previousStepAt = now;
    }

    // The touchdown clip finishes before the landing reaction takes the figure.
    const bool hardImpact = touchdown && touchdown->impactSpeed > hardImpactSpeed;
    if (touchdown && touchdown->clipSeconds > 0) {
        const double remaining = touchdown->at + touchdown->clipSeconds - uptime();
        if (remaining > 0) {
            const auto wait = seconds(remaining);
            if (co_await context.sleepTolerant(wait))
                co_return cutShort;
        }
    }
    if (context.isCancelled() || !owns(flight.sequenceID))
        co_return cutShort;
    const bool hardLanding =
        hardImpact || simulation.peakLift > hardPeakLift ||
        flight.launch.downwardSpeed > DesktopCompanionReleaseAssessment::hardLandingDownwardVelocityThreshold;
    co_return DesktopFlightOutcome{true, hardLanding};
}

std::optional<double> DesktopThrowFlight::playTouchdownClip(std::uint64_t sequenceID)
{
    if (!owns(sequenceID))
        return std::nullopt;
    const CompanionPack* pack = m_scene.selectedPack();
    const auto scene = m_scene.companionScene();
    const CompanionAnimationSetManifest* animations =
        pack && pack->animations() ? &*pack->animations() : nullptr;
    if (animations && scene && !animations->pickup.empty()) {
        const QString& fallDown = animations->pickup.front().fallDown;
        if (scene->containsAnimation(fallDown)) {
            m_playback.setCompanionPlayback(fallDown, false, {}, {}, true, 1.0f);
            return std::clamp(scene->duration(fallDown), kShortestFallDown, kLongestFallDown);
        }
    }
    if (!animations || animations->jump.empty())
        return 0.0;
    const auto jump = weightedChoice(
        animations->jump, [](const CompanionJumpVariantManifest& variant) { return variant.weight; },
        m_random);
    if (!jump)
        return 0.0;
    m_playback.setCompanionPlayback(jump->phase3, false, {}, {}, true, 1.0f);
    if (!scene)
        return kJumpLandingWithoutScene;
    return std::clamp(scene->duration(jump->phase3), kShortestJumpLanding, kLongestJumpLanding);
}

bool DesktopThrowFlight::crossToNeighbouringDisplay(std::uint64_t sequenceID, bool towardRight)
{
    OverlayHost& overlay = m_stage.overlayHost();
    if (!owns(sequenceID) || !m_screens || !overlay.hasOverlayWindow())
        return false;
    const QList<ScreenInfo> screens = m_screens->screens();
    std::optional<ScreenInfo> current;
    if (const auto& display = m_stage.desktopCurrentDisplay())
        current = ScreenGeometry::screenForDisplayID(*display, screens);
    if (!current)
        current = ScreenGeometry::preferredScreen(screens);
    if (!current)
        return false;
    const auto neighbour = ScreenGeometry::adjacentScreen(
        *current, towardRight ? PlumoraScreenDirection::right : PlumoraScreenDirection::left, screens);
    if (!neighbour)
        return false;
    overlay.migrateOverlay(neighbour->name);
    return true;
}

} // namespace plumora
