#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraApp/Companion/CompanionAnimationRelays.h"
#include "PlumoraCompanionKit/Semantics/CompanionCurrentDesktopActivity.h"

#include <optional>

namespace plumora {

class Clock;
class CompanionAnimationResolution;
class CompanionAnimationSceneFacts;
class CompanionPack;
class CompanionPlaybackModel;
class CompanionSceneModel;
class DesktopChatModel;
class RandomSource;

// What every animation part of the model works with: the companion's scene state, the one
// playback setter, the resolvers, time, chance and the relays to the neighbours above this
// library (read at each call). A composition builds one and hands it to each part; all of it
// outlives the parts. Main thread.
struct CompanionAnimationServices
{
    CompanionSceneModel& scene;
    CompanionPlaybackModel& playback;
    CompanionAnimationResolution& resolution;
    Clock& clock;
    RandomSource& random;
    // Keeps the name the user gave the companion.
    const DesktopChatModel& chat;
    CompanionAnimationNeighbours& neighbours;

    const CompanionPack* selectedPack() const;
    bool isDesktopPlacement() const;
    // The user's name for the companion, as the chat model keeps it.
    QString companionName() const;
    // The clip on the figure's base track now, else the requested base animation.
    std::optional<QString> currentDesktopBaseAnimationName() const;
    // The looping clip the base track settles into once its queue has played.
    std::optional<QString> settledDesktopBaseAnimationName() const;
    // The figure's base as the kit's activity queries read it.
    CompanionDesktopBaseState desktopBaseState() const;
    const CompanionAnimationSemanticCatalog* catalog() const;
    // The roles the catalog gives a clip; none without a catalog.
    std::vector<CompanionAnimationSemanticRole> roles(const QString& animationName) const;
    // The loaded desktop scene has the clip; false without a scene.
    bool sceneContains(const QString& animationName) const;
    bool hasScene() const;
    // The clip's length in the loaded scene; none without a scene (0 for an unknown clip).
    std::optional<double> sceneDuration(const QString& animationName) const;

    // Uniform in the closed range [low, high]: the top draw gives exactly `high`.
    double uniformClosed(double low, double high) const;
    void apply(const CompanionAnimationPlayback& playback, bool restartsIdenticalPlayback) const;
};

} // namespace plumora
