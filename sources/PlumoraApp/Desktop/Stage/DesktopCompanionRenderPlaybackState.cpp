#include "PlumoraApp/Desktop/Stage/DesktopCompanionRenderPlaybackState.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraAppSupport/Published.h"

namespace plumora {

void DesktopCompanionRenderPlaybackState::setAnimationName(const std::optional<QString>& name)
{
    if (published::assignValue(m_animationName, name))
        Q_EMIT animationNameChanged();
}

void DesktopCompanionRenderPlaybackState::setAnimationLoops(bool loops)
{
    if (published::assignValue(m_animationLoops, loops))
        Q_EMIT animationLoopsChanged();
}

void DesktopCompanionRenderPlaybackState::setPlayback(const std::optional<NativeSpinePlayback>& playback)
{
    if (published::assignValue(m_playback, playback))
        Q_EMIT playbackChanged();
}

void DesktopCompanionRenderPlaybackState::update(const std::optional<QString>& animationName,
                                                 bool animationLoops,
                                                 const std::optional<NativeSpinePlayback>& playback)
{
    setAnimationName(animationName);
    setAnimationLoops(animationLoops);
    setPlayback(playback);
}

void DesktopCompanionRenderPlaybackState::follow(const CompanionSceneModel& scene)
{
    const auto copy = [this, &scene] {
        update(scene.companionAnimationName(), scene.companionAnimationLoops(), scene.companionPlayback());
    };
    connect(&scene, &CompanionSceneModel::companionAnimationNameChanged, this, copy);
    connect(&scene, &CompanionSceneModel::companionAnimationLoopsChanged, this, copy);
    connect(&scene, &CompanionSceneModel::companionPlaybackChanged, this, copy);
    copy();
}

} // namespace plumora
