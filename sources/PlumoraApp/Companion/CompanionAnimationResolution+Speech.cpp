#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"

#include <algorithm>

namespace plumora {

CompanionAnimationPlayback
CompanionAnimationResolution::speechPlayback(const CompanionAnimationPlayback& basePlayback,
                                             const std::optional<QString>& mouthAnimationName) const
{
    constexpr int mouthTrack = 6;
    auto tracks = m_playback.resolvedOverlayTracks(basePlayback.animationName, basePlayback.overlayTracks);
    std::erase_if(tracks,
                  [](const NativeSpineTrackPlayback& track) { return track.trackIndex == mouthTrack; });
    tracks.push_back(NativeSpineTrackPlayback{mouthTrack, mouthAnimationName, false, 1.0f, {}});
    std::stable_sort(tracks.begin(), tracks.end(),
                     [](const auto& a, const auto& b) { return a.trackIndex < b.trackIndex; });
    CompanionAnimationPlayback playback = basePlayback;
    playback.overlayTracks = std::move(tracks);
    return playback;
}

std::optional<QString>
CompanionAnimationResolution::preferredLeapingSiblingAnimationName(const std::optional<QString>& name,
                                                                   const QString& targetPhaseToken) const
{
    if (!name)
        return std::nullopt;
    QString sibling;
    if (name->contains(u"jumping"))
        sibling = QString(*name).replace(QStringLiteral("jumping"), QStringLiteral("leaping"));
    else if (name->contains(u"leaping"))
        sibling = *name;
    else
        return std::nullopt;
    for (const QString& token :
         {QStringLiteral("phase1"), QStringLiteral("phase2"), QStringLiteral("phase3")})
        if (sibling.contains(token))
            sibling.replace(token, targetPhaseToken);
    const auto scene = m_scene.companionScene();
    if (!scene || !scene->containsAnimation(sibling))
        return std::nullopt;
    return sibling;
}

} // namespace plumora
