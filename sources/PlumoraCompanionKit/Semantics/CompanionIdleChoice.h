#pragma once

// Choosing the idle the companion stands in: weighted by the manifest, holding back the clips
// chosen most recently, preferring anything over the plain default idle, and following a
// one-shot idle special with an ordinary looping idle without repeating the special at once.
// The model owns one memory for the desktop figure.

#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraCompanionKit/Models/CompanionAnimationVariants.h"
#include "PlumoraCompanionKit/Semantics/CompanionAnimationSceneFacts.h"
#include "PlumoraCompanionKit/Semantics/CompanionAnimationSemanticRole.h"

namespace plumora {

class CompanionPack;

// An idle playback: the clip, whether it loops, and the ordinary idle queued (looping, no
// delay) after a one-shot special. No overlay tracks; its emote is "idle".
struct CompanionIdlePlaybackChoice
{
    QString animationName;
    bool loops = true;
    std::optional<QString> queuedLoopAnimationName;

    bool operator==(const CompanionIdlePlaybackChoice&) const = default;
};

class CompanionIdleMemory
{
public:
    explicit CompanionIdleMemory(RandomSource& random) : m_random(random) {}

    // A weighted idle clip of the pack, remembered; the first idle clip when none is chosen.
    std::optional<QString> randomIdleAnimationName(const CompanionPack* pack, bool includeOneShotSpecials);
    // An idle playback of the pack, remembered; sets the special-idle cooldown.
    std::optional<CompanionIdlePlaybackChoice> idlePlayback(const CompanionPack* pack,
                                                            bool includeOneShotSpecials);
    // Reads the memory, does not write it.
    std::optional<CompanionIdleVariantManifest>
    weightedIdleVariantAvoidingRecent(const std::vector<CompanionIdleVariantManifest>& variants) const;
    // Moves the name to the end and keeps the last candidateCount - 1 names.
    void rememberIdleAnimationName(const std::optional<QString>& name, int candidateCount);

    // Oldest first, no repeats.
    const std::vector<QString>& recentIdleAnimationNames() const { return m_recent; }
    bool specialIdleCooldownActive() const { return m_specialIdleCooldownActive; }
    // A new companion starts without the cooldown.
    void setSpecialIdleCooldownActive(bool active) { m_specialIdleCooldownActive = active; }
    // Every choice over a pack that has an idle clip of this name plays that clip, looping; over
    // other packs, and with none, the choice is the weighted one.
    void holdToIdle(std::optional<QString> animationName) { m_heldIdle = std::move(animationName); }

    static std::optional<CompanionIdlePlaybackChoice>
    idlePlayback(const CompanionIdleVariantManifest* variant,
                 const std::optional<QString>& fallbackLoopAnimationName);

private:
    std::vector<CompanionIdleVariantManifest>
    idleVariantsAvoidingRecent(const std::vector<CompanionIdleVariantManifest>& variants) const;
    std::vector<CompanionIdleVariantManifest> idlePool(const CompanionPack* pack,
                                                       bool includeOneShotSpecials) const;
    std::optional<QString> heldIdleOf(const CompanionPack* pack) const;

    RandomSource& m_random;
    std::vector<QString> m_recent;
    bool m_specialIdleCooldownActive = false;
    std::optional<QString> m_heldIdle;
};

namespace CompanionIdleChoices {

std::vector<CompanionIdleVariantManifest>
ordinaryIdleVariants(const std::vector<CompanionIdleVariantManifest>& variants);
// A weighted turn clip of the pack, else its motion-key turn (which falls back to an idle).
std::optional<QString> turnAnimationName(const CompanionPack* pack, RandomSource& random);
// Seconds before the lift into the notch: the clip's length clamped to 0.12...1.3, 0.36 without
// a scene, 0 without a clip.
double notchAscentLiftDelay(const std::optional<QString>& animationName,
                            const CompanionAnimationSceneFacts* scene);

// The role groups of the conversation poses.
const CompanionAnimationSemanticRoleGroups& listeningPoseRoleGroups();
const CompanionAnimationSemanticRoleGroups& thinkingPoseRoleGroups();
const CompanionAnimationSemanticRoleGroups& speakingPoseRoleGroups();

} // namespace CompanionIdleChoices

} // namespace plumora
