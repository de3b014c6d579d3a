#pragma once

#include "PlumoraApp/Rendering/SceneValues.h"

#include <QSet>
#include <QString>

#include <optional>

namespace plumora {

namespace skeletal {
class AnimationState;
class SkeletonData;
} // namespace skeletal

// Playback application: the difference between the request the tracks play and a new one,
// turned into track operations with the program's cross-fade rules (overlays fade in from
// nothing, a one-shot overlay fades out after its length, an interrupted base cross-fades).
// Callers hold the runtime gate.
class NativeSpineTrackMixer
{
public:
    static constexpr float baseInterruptCrossfadeSeconds = 0.32f;

    // The scene's animations and mix settings, fixed when it was made; they outlive the mixer.
    struct Mixes
    {
        const QSet<QString>& availableAnimations;
        const QSet<QString>& zeroMixAnimations;
        float defaultMix = 0.2f;
        float overlayMix = 0.14f;
    };

    explicit NativeSpineTrackMixer(Mixes mixes);

    // The request the tracks play; none before the first and after forget().
    const std::optional<NativeSpinePlayback>& applied() const { return m_applied; }
    // Moves the tracks from the applied request to `request`, which becomes the applied one.
    void apply(const NativeSpinePlayback& request, skeletal::AnimationState& state,
               const skeletal::SkeletonData& data);
    // The tracks were cleared (or will be): the next request is applied whole.
    void forget() { m_applied.reset(); }
    // `request` plays another base animation than the applied request.
    bool changesBase(const NativeSpinePlayback& request) const;

private:
    float overlayMix(int trackIndex, const std::optional<QString>& animationName) const;
    float emptyMix(int trackIndex, const std::optional<QString>& previousName) const;

    Mixes m_mixes;
    std::optional<NativeSpinePlayback> m_applied;
};

} // namespace plumora
