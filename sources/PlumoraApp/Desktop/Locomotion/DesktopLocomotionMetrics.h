#pragma once

#include "PlumoraApp/Companion/DesktopSemanticMoment.h"
#include "PlumoraApp/Desktop/Responses/DesktopMotionRestPorts.h"
#include "PlumoraPlatformKit/Screens/ScreenProvider.h"

#include <QString>

#include <optional>

namespace plumora {

class CompanionSceneModel;
class DesktopStageModel;
class PlacementModel;

// The stage's metrics on the companion's screen, and the clip timings the routines wait by: how
// long a sit entry, a sit exit, a wake stir or an airborne hold lasts with the selected scene, and
// the fixed values without one. Main thread.
class DesktopLocomotionMetrics
{
public:
    using StageMetrics = DesktopTravelFacts::StageMetrics;

    // All outlive the metrics.
    struct Parts
    {
        const DesktopStageModel& stage;
        const CompanionSceneModel& scene;
        // The figure's size for the selected pack.
        const PlacementModel& placement;
        // The attached screens; none on a platform without a screen list, and the stage is then
        // 1440 x 900 at the origin.
        const ScreenProvider* screens = nullptr;
    };
    explicit DesktopLocomotionMetrics(const Parts& parts) : m_parts(parts) {}

    const ScreenProvider* screens() const { return m_parts.screens; }

    // The companion's screen: the stage's display when attached, else the preferred one.
    std::optional<ScreenInfo> companionScreen() const;
    // The visible frame of the companion's screen (1440 x 900 at the origin without one), the
    // stage over it, and the figure's size.
    StageMetrics desktopStageMetrics() const;

    double sitExitDuration(const std::optional<QString>& animationName) const;
    double sitEntryLoopHandoffDelay(const std::optional<QString>& animationName) const;
    double screensaverWakeStirDuration(const std::optional<QString>& animationName) const;
    double jumpAirborneHoldDuration(const std::optional<QString>& animationName) const;
    bool jumpAirbornePoseLoops(const std::optional<QString>& animationName, double window,
                               double speed) const;
    std::optional<double> oneShotDesktopMomentFallbackDelay(const DesktopSemanticMoment& moment) const;

private:
    Parts m_parts;
};

} // namespace plumora
