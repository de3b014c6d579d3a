#include "PlumoraApp/Desktop/Autonomy/DesktopActivityClips.h"

#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"

#include <algorithm>

namespace plumora {

double DesktopActivityClips::wait(const QString& animationName, double fallback, double lower,
                                  double upper) const
{
    const std::shared_ptr<NativeSpineScene> scene = m_parts.scene.companionScene();
    const double length = scene ? scene->duration(animationName) : fallback;
    return std::clamp(length, lower, upper);
}

bool DesktopActivityClips::has(const QString& animationName) const
{
    const std::shared_ptr<NativeSpineScene> scene = m_parts.scene.companionScene();
    return scene && scene->containsAnimation(animationName);
}

bool DesktopActivityClips::mayContinue(const TaskContext& context, std::uint64_t sequenceID) const
{
    return m_parts.locomotion.canContinueAutonomousDesktopRoutine(&context, sequenceID, false, false);
}

void DesktopActivityClips::play(const QString& animationName, bool loops,
                                std::vector<NativeSpineQueuedAnimation> queued)
{
    m_parts.playback.setCompanionPlayback(animationName, loops, {}, std::move(queued), true, 1.0f);
}

} // namespace plumora
