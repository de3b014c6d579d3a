#include "PlumoraApp/Nook/NookCompanionAnimation.h"

#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCompanionKit/Semantics/CompanionNotchAnimationPolicy.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticAnimationResolver.h"

namespace plumora::NookCompanionAnimation {

namespace {

std::optional<QString> companionID(const NookAnimationFacts& facts)
{
    if (!facts.selectedPack)
        return std::nullopt;
    return facts.selectedPack->id();
}

std::optional<QString> lookUp(const std::map<QString, QString>& names,
                              const std::optional<QString>& companion)
{
    if (!companion)
        return std::nullopt;
    const auto found = names.find(*companion);
    if (found == names.end())
        return std::nullopt;
    return found->second;
}

// The override when its clip may play; one that may not is passed over, not cleared.
const NookCompanionAnimationOverride* playableOverride(const NookAnimationFacts& facts)
{
    if (facts.override && nookSafeAnimationName(facts.override->name, facts))
        return &*facts.override;
    return nullptr;
}

std::optional<QString> pendingEntry(const PlumoraNookScene& scene, const NookAnimationFacts& facts)
{
    if (!facts.pendingEntryPlayback)
        return std::nullopt;
    return nookEntryAnimationName(scene, facts);
}

} // namespace

std::optional<QString> nookSafeAnimationName(const QString& name, const NookAnimationFacts& facts)
{
    if (!CompanionNotchAnimationPolicy::isSafe(name, companionID(facts)) ||
        !facts.sceneAnimationNames.contains(name))
        return std::nullopt;
    return name;
}

std::optional<QString> nookEntryAnimationName(const PlumoraNookScene& scene, const NookAnimationFacts& facts)
{
    const std::optional<QString> entry =
        lookUp(scene.companionAnchor.entryAnimationByCompanionID, companionID(facts));
    return entry ? nookSafeAnimationName(*entry, facts) : std::nullopt;
}

std::optional<QString> nookCompanionBaseAnimationName(const PlumoraNookScene& scene,
                                                      const NookAnimationFacts& facts)
{
    // The scene's own seat animation needs only a scene that has it: the policy may refuse a
    // clip a room was made for.
    const auto& anchor = scene.companionAnchor;
    const std::optional<QString> companion = companionID(facts);
    const bool hasEntry = companion && anchor.animationByCompanionID.contains(*companion);
    const std::optional<QString> seat =
        hasEntry ? lookUp(anchor.animationByCompanionID, companion) : anchor.fallbackAnimationName;
    if (seat && facts.sceneAnimationNames.contains(*seat))
        return seat;

    if (facts.companionPlayback)
        for (const NativeSpineTrackPlayback& track : facts.companionPlayback->tracks)
            if (track.trackIndex == 0) {
                if (track.animationName)
                    if (auto safe = nookSafeAnimationName(*track.animationName, facts))
                        return safe;
                break;
            }

    if (facts.companionAnimationName)
        if (auto safe = nookSafeAnimationName(*facts.companionAnimationName, facts))
            return safe;

    std::vector<QString> candidates = CompanionNotchAnimationPolicy::preferredAnimationNames(
        facts.selectedPack, CompanionNotchPresenceBucket::crown, facts.resting);
    for (QString& name : CompanionNotchAnimationPolicy::idleAnimationNames(facts.selectedPack))
        candidates.push_back(std::move(name));
    for (QString& name :
         CompanionNotchAnimationPolicy::candidateAnimationNames(facts.selectedPack, facts.semantics))
        candidates.push_back(std::move(name));
    if (auto idle =
            CompanionSemanticResolution::runtimeAnimationName(QStringLiteral("idle"), facts.selectedPack))
        candidates.push_back(std::move(*idle));
    for (const QString& name : candidates)
        if (auto safe = nookSafeAnimationName(name, facts))
            return safe;
    return std::nullopt;
}

std::optional<QString> nookCompanionAnimationName(const PlumoraNookScene& scene,
                                                  const NookAnimationFacts& facts)
{
    if (const NookCompanionAnimationOverride* playable = playableOverride(facts))
        return playable->name;
    if (auto entry = pendingEntry(scene, facts))
        return entry;
    return nookCompanionBaseAnimationName(scene, facts);
}

bool nookCompanionAnimationLoops(const PlumoraNookScene& scene, const NookAnimationFacts& facts)
{
    if (const NookCompanionAnimationOverride* playable = playableOverride(facts))
        return playable->loops;
    return !pendingEntry(scene, facts);
}

} // namespace plumora::NookCompanionAnimation
