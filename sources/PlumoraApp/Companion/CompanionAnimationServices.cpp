#include "PlumoraApp/Companion/CompanionAnimationServices.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraAppSupport/RandomSource.h"

#include <cmath>

namespace plumora {

namespace {

const NativeSpineTrackPlayback* baseTrack(const CompanionSceneModel& scene)
{
    const auto& playback = scene.companionPlayback();
    if (!playback)
        return nullptr;
    for (const auto& track : playback->tracks)
        if (track.trackIndex == 0)
            return &track;
    return nullptr;
}

} // namespace

const CompanionPack* CompanionAnimationServices::selectedPack() const
{
    return scene.selectedPack();
}

bool CompanionAnimationServices::isDesktopPlacement() const
{
    return scene.activePlacement() == CompanionPlacement::desktop;
}

QString CompanionAnimationServices::companionName() const
{
    return chat.companionName();
}

std::optional<QString> CompanionAnimationServices::currentDesktopBaseAnimationName() const
{
    if (const auto* track = baseTrack(scene); track && track->animationName)
        return track->animationName;
    return scene.companionAnimationName();
}

std::optional<QString> CompanionAnimationServices::settledDesktopBaseAnimationName() const
{
    if (const auto* track = baseTrack(scene)) {
        // The queue plays out into its last clip, which is where the base settles.
        if (!track->queued.empty())
            return track->queued.back().animationName;
        if (track->animationName)
            return track->animationName;
    }
    return scene.companionAnimationName();
}

CompanionDesktopBaseState CompanionAnimationServices::desktopBaseState() const
{
    return CompanionDesktopBaseState{isDesktopPlacement(),
                                     settledDesktopBaseAnimationName(),
                                     currentDesktopBaseAnimationName(),
                                     selectedPack(),
                                     catalog(),
                                     companionName()};
}

const CompanionAnimationSemanticCatalog* CompanionAnimationServices::catalog() const
{
    const auto& catalog = resolution.companionAnimationSemantics();
    return catalog ? &*catalog : nullptr;
}

std::vector<CompanionAnimationSemanticRole>
CompanionAnimationServices::roles(const QString& animationName) const
{
    const auto* known = catalog();
    return known ? known->roles(animationName) : std::vector<CompanionAnimationSemanticRole>{};
}

bool CompanionAnimationServices::sceneContains(const QString& animationName) const
{
    const auto loaded = scene.companionScene();
    return loaded && loaded->containsAnimation(animationName);
}

bool CompanionAnimationServices::hasScene() const
{
    return scene.companionScene() != nullptr;
}

std::optional<double> CompanionAnimationServices::sceneDuration(const QString& animationName) const
{
    const auto loaded = scene.companionScene();
    if (!loaded)
        return std::nullopt;
    return loaded->duration(animationName);
}

double CompanionAnimationServices::uniformClosed(double low, double high) const
{
    // nextUnit() gives k / 2^53; stretching by 2^53 / (2^53 - 1) makes the top draw exactly 1.
    constexpr double steps = 9007199254740992.0;
    const double unit = std::min(1.0, random.nextUnit() * (steps / (steps - 1)));
    return low + (high - low) * unit;
}

void CompanionAnimationServices::apply(const CompanionAnimationPlayback& request,
                                       bool restartsIdenticalPlayback) const
{
    playback.applyCompanionPlayback(request, restartsIdenticalPlayback);
}

} // namespace plumora
