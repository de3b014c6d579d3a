#include "PlumoraCompanionKit/Semantics/CompanionOverlayPlaybackSupport.h"

#include "PlumoraCompanionKit/Models/CompanionPack.h"

namespace plumora::CompanionOverlayPlaybackSupport {

bool requiresStandaloneSupportTracks(const QString& animationName)
{
    const QString lowered = animationName.toLower();
    return lowered.startsWith(u"track0/") || lowered.contains(u"_0_");
}

const CompanionAnimationOverlayManifest* overlayManifest(const QString& animationName,
                                                         const CompanionPack* pack)
{
    if (!pack || !pack->animations())
        return nullptr;
    for (const auto& overlay : pack->animations()->overlays)
        if (overlay.baseAnimationName == animationName)
            return &overlay;
    return nullptr;
}

std::vector<CompanionOverlaySupportTrack> defaultSupportTracks(const QString& animationName,
                                                               const CompanionPack* pack)
{
    std::vector<CompanionOverlaySupportTrack> tracks;
    if (!requiresStandaloneSupportTracks(animationName))
        return tracks;
    const auto* overlay = overlayManifest(animationName, pack);
    if (!overlay)
        return tracks;
    if (!overlay->track1Body.normal.empty())
        tracks.push_back({1, overlay->track1Body.normal.front().animation});
    if (!overlay->track2Arms.normal.empty())
        tracks.push_back({2, overlay->track2Arms.normal.front().animation});
    return tracks;
}

std::optional<QString>
defaultSupportAnimationName(int trackIndex, const QString&,
                            const std::vector<CompanionWeightedAnimationManifest>& candidates)
{
    if (trackIndex == 3 || candidates.empty())
        return std::nullopt;
    return candidates.front().animation;
}

} // namespace plumora::CompanionOverlayPlaybackSupport
