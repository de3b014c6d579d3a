#pragma once

#include "PlumoraApp/Nook/NookCompanionAnimationOverride.h"
#include "PlumoraApp/Nook/PlumoraNookScene.h"
#include "PlumoraApp/Rendering/SceneValues.h"

#include <QSet>
#include <QString>

#include <optional>

namespace plumora {

struct CompanionAnimationSemanticCatalog;
class CompanionPack;

// What decides the companion's animation in the nook, read from the model at each use.
struct NookAnimationFacts
{
    // Its manifest id is the companion id the scenes' animation maps are keyed by.
    const CompanionPack* selectedPack = nullptr;
    // The clips of the desktop and the notch skeletal scenes together; empty without either.
    QSet<QString> sceneAnimationNames;
    std::optional<NativeSpinePlayback> companionPlayback;
    std::optional<QString> companionAnimationName;
    const CompanionAnimationSemanticCatalog* semantics = nullptr;
    // A rest is queued or under way.
    bool resting = false;
    // What the beats put on the companion.
    std::optional<NookCompanionAnimationOverride> override;
    bool pendingEntryPlayback = false;
};

// Which animation the companion plays in a nook scene and whether it loops: the beats' override,
// else the pending entry, else a base animation from a chain of fall-backs that ends with the
// pack's notch-safe idles. No stage draws a random number.
namespace NookCompanionAnimation {

// The name when the notch policy accepts it for the pack and a skeletal scene has it.
std::optional<QString> nookSafeAnimationName(const QString& name, const NookAnimationFacts& facts);
// The scene's entry clip for the companion, when nook-safe.
std::optional<QString> nookEntryAnimationName(const PlumoraNookScene& scene, const NookAnimationFacts& facts);
std::optional<QString> nookCompanionBaseAnimationName(const PlumoraNookScene& scene,
                                                      const NookAnimationFacts& facts);
std::optional<QString> nookCompanionAnimationName(const PlumoraNookScene& scene,
                                                  const NookAnimationFacts& facts);
bool nookCompanionAnimationLoops(const PlumoraNookScene& scene, const NookAnimationFacts& facts);

} // namespace NookCompanionAnimation

} // namespace plumora
