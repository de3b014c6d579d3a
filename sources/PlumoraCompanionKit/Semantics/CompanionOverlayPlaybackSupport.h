#pragma once

// Standalone track-0 clips ("track0/..." or "_0_" in the name) look right only with the body and
// arms tracks authored for them; this finds those support tracks in the pack's overlay sets.
// Pure functions of the manifest; any thread.

#include "PlumoraCompanionKit/Models/CompanionOverlayManifest.h"

namespace plumora {

class CompanionPack;

struct CompanionOverlaySupportTrack
{
    int trackIndex = 0; // 1 body, 2 arms
    QString animationName;

    bool operator==(const CompanionOverlaySupportTrack&) const = default;
};

namespace CompanionOverlayPlaybackSupport {

bool requiresStandaloneSupportTracks(const QString& animationName);
// The first overlay set whose base is exactly the name.
const CompanionAnimationOverlayManifest* overlayManifest(const QString& animationName,
                                                         const CompanionPack* pack);
// Body then arms, each the first entry of the matching set's "normal" list; weights unread.
std::vector<CompanionOverlaySupportTrack> defaultSupportTracks(const QString& animationName,
                                                               const CompanionPack* pack);
// The first candidate, except on the special-event track 3.
std::optional<QString>
defaultSupportAnimationName(int trackIndex, const QString& baseAnimationName,
                            const std::vector<CompanionWeightedAnimationManifest>& candidates);

} // namespace CompanionOverlayPlaybackSupport

} // namespace plumora
