#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionMetrics.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraPlatformKit/Screens/ScreenGeometry.h"

#include <algorithm>

namespace plumora {

namespace {

// The stage when no screen can be found.
const QRectF kFallbackVisibleFrame(0, 0, 1440, 900);

// The larger of `low` and the smaller of `high` and `value`.
double clampedDuration(double value, double low, double high)
{
    return std::max(low, std::min(high, value));
}

} // namespace

std::optional<ScreenInfo> DesktopLocomotionMetrics::companionScreen() const
{
    if (!m_parts.screens)
        return std::nullopt;
    const QList<ScreenInfo> screens = m_parts.screens->screens();
    if (const auto& name = m_parts.stage.desktopCurrentDisplay())
        if (auto screen = ScreenGeometry::screenForDisplayID(*name, screens))
            return screen;
    return ScreenGeometry::preferredScreen(screens);
}

DesktopLocomotionMetrics::StageMetrics DesktopLocomotionMetrics::desktopStageMetrics() const
{
    // The floor is the bottom of the work area along its whole width: a bottom panel and its
    // tray lie below the stage, never a platform above its floor.
    const std::optional<ScreenInfo> screen = companionScreen();
    StageMetrics metrics;
    metrics.visibleFrame = screen ? screen->visibleFrame : kFallbackVisibleFrame;
    metrics.avatarSize = m_parts.placement.desktopAvatarSize(m_parts.scene.selectedPack());
    metrics.stageSize = metrics.visibleFrame.size();
    return metrics;
}

double DesktopLocomotionMetrics::sitExitDuration(const std::optional<QString>& animationName) const
{
    const auto scene = m_parts.scene.companionScene();
    return scene ? clampedDuration(scene->duration(animationName), 0.2, 8) : 0.5;
}

double DesktopLocomotionMetrics::sitEntryLoopHandoffDelay(const std::optional<QString>& animationName) const
{
    const auto scene = m_parts.scene.companionScene();
    return scene ? clampedDuration(scene->duration(animationName), 0.18, 8) : 0.9;
}

double
DesktopLocomotionMetrics::screensaverWakeStirDuration(const std::optional<QString>& animationName) const
{
    const auto scene = m_parts.scene.companionScene();
    return scene ? clampedDuration(scene->duration(animationName), 0.34, 13.5) : 0.62;
}

double DesktopLocomotionMetrics::jumpAirborneHoldDuration(const std::optional<QString>& animationName) const
{
    const auto scene = m_parts.scene.companionScene();
    if (!scene || !animationName)
        return 0.24;
    const double duration = scene->duration(animationName);
    return duration > 0 ? std::min(duration, 4.0) : 0.24;
}

bool DesktopLocomotionMetrics::jumpAirbornePoseLoops(const std::optional<QString>& animationName,
                                                     double window, double speed) const
{
    const auto scene = m_parts.scene.companionScene();
    if (!scene || !animationName || speed <= 0)
        return true;
    return window > scene->duration(animationName) / speed + 0.03;
}

std::optional<double>
DesktopLocomotionMetrics::oneShotDesktopMomentFallbackDelay(const DesktopSemanticMoment& moment) const
{
    if (!moment.playback.animationName || moment.playback.loops)
        return std::nullopt;
    const auto scene = m_parts.scene.companionScene();
    const double clip = scene ? scene->duration(moment.playback.animationName) : 0.72;
    return std::max(0.22, std::min(moment.holdSeconds, clip));
}

} // namespace plumora
