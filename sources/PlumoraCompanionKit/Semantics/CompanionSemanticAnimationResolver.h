#pragma once

// Turns ordered role groups into one clip of the active pack, picked at random among the
// equally good matches: a group's full matches beat its partial matches, and an earlier group's
// partial match beats any match of a later group. Clips a family reserves for its authored
// activities, accessory, legacy and emoji clips and one-shot idle specials are never picked by
// role. The model builds one over its current catalog, pack and scene for each question.

#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraCompanionKit/Semantics/CompanionAnimationSceneFacts.h"
#include "PlumoraCompanionKit/Semantics/CompanionAnimationSemanticCatalog.h"

#include <QSet>

namespace plumora {

class CompanionPack;
struct CompanionIdleVariantManifest;

namespace CompanionSemanticRoleSets {

// The default exclusion of both resolvers.
const CompanionAnimationSemanticRoleSet& pickupSemanticRoles();
const CompanionAnimationSemanticRoleSet& landingRecoveryExcludedRoles();
const CompanionAnimationSemanticRoleSet& hardImpactFallbackExcludedRoles();
const CompanionAnimationSemanticRoleSet& conversationPoseExcludedSemanticRoles();
const CompanionAnimationSemanticRoleSet& performReactionExcludedSemanticRoles();

} // namespace CompanionSemanticRoleSets

class CompanionSemanticAnimationResolver
{
public:
    // Any of the three may be absent; without a catalog nothing resolves.
    struct Parts
    {
        const CompanionAnimationSemanticCatalog* catalog = nullptr;
        const CompanionPack* pack = nullptr;
        const CompanionAnimationSceneFacts* scene = nullptr;
        RandomSource& random;
    };

    explicit CompanionSemanticAnimationResolver(Parts parts);

    // `excludingRoles` absent: the pickup roles; empty: nothing excluded. With candidates given,
    // only those that pass may be chosen, and names containing "notch" are not refused.
    std::optional<QString>
    semanticAnimationName(const CompanionAnimationSemanticRoleGroups& groups,
                          const std::optional<std::vector<QString>>& candidateNames = {},
                          const std::optional<CompanionAnimationSemanticRoleSet>& excludingRoles = {}) const;
    // The same, for clips that move the whole figure (head-reset safe).
    std::optional<QString> fullBodySemanticAnimationName(
        const CompanionAnimationSemanticRoleGroups& groups,
        const std::optional<std::vector<QString>>& candidateNames = {},
        const std::optional<CompanionAnimationSemanticRoleSet>& excludingRoles = {}) const;

    bool semanticAnimationAllowedForCurrentPresentation(const QString& name) const;
    // No sparse-track clip; with a scene, it keys the head and four more bones (one bone when
    // the skeleton has no head).
    bool isHeadResetSafeFullBodyAnimationName(const std::optional<QString>& name) const;

private:
    std::optional<QString> resolve(const CompanionAnimationSemanticRoleGroups& groups,
                                   const std::optional<std::vector<QString>>& candidateNames,
                                   const std::optional<CompanionAnimationSemanticRoleSet>& excludingRoles,
                                   bool fullBody) const;

    const CompanionAnimationSemanticCatalog* m_catalog;
    const CompanionPack* m_pack;
    const CompanionAnimationSceneFacts* m_scene;
    RandomSource& m_random;
    QSet<QString> m_sparseTracks;
};

// The track-0 facts of a playback about to be applied again.
struct CompanionBaseTrackFacts
{
    std::optional<QString> animationName;
    bool loops = false;
    bool hasQueuedAnimations = false;
};

namespace CompanionSemanticResolution {

// Clips that animate only part of the figure: every base and track clip of the overlay sets.
QSet<QString> sparseTrackAnimationNames(const CompanionPack* pack);
// A sparse-track clip by its name alone: "track..." or ".../track...", any letter case.
bool isSparseTrackByName(const QString& name);
// By name or by the pack's sparse-track set.
bool isSparseTrackAnimationName(const std::optional<QString>& name, const CompanionPack* pack);
// The first idle variant of the pack whose clip is exactly the name.
const CompanionIdleVariantManifest* idleVariant(const std::optional<QString>& name,
                                                const CompanionPack* pack);
bool isOneShotIdleSpecial(const QString& name, const CompanionPack* pack);
// "walk", "run", "trot", "jump", "turn", else an idle: the manifest clip for the motion key.
std::optional<QString> runtimeAnimationName(const QString& key, const CompanionPack* pack);
// Whether re-applying an identical desktop playback restarts it: a looping base only when
// something is queued after it; never a one-shot idle special; never off the desktop or
// without a base track.
bool shouldRestartIdenticalDesktopPlayback(const std::optional<CompanionBaseTrackFacts>& baseTrack,
                                           bool isDesktopPlacementActive, const CompanionPack* pack);
// The first candidate whose lower-cased name shows raised arms, unchanged.
std::optional<QString> preferredHappyTrack2FallbackAnimationName(const std::vector<QString>& candidateNames);

} // namespace CompanionSemanticResolution

} // namespace plumora
