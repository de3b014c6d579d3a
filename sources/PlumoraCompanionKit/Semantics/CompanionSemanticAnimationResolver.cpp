#include "PlumoraCompanionKit/Semantics/CompanionSemanticAnimationResolver.h"

#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticChoice.h"
#include "PlumoraCompanionKit/Semantics/ReviewedBriskoDesktopActivity.h"

namespace plumora {

using Role = CompanionAnimationSemanticRole;

namespace CompanionSemanticRoleSets {

const CompanionAnimationSemanticRoleSet& pickupSemanticRoles()
{
    static const CompanionAnimationSemanticRoleSet roles{Role::pickupLift, Role::pickupHold, Role::pickupFall,
                                                         Role::pickupImpact, Role::pickupImpactHigh};
    return roles;
}

const CompanionAnimationSemanticRoleSet& landingRecoveryExcludedRoles()
{
    static const CompanionAnimationSemanticRoleSet roles{Role::dance,      Role::drowsy,    Role::heartbroken,
                                                         Role::relaxEnter, Role::relaxLoop, Role::relaxExit,
                                                         Role::sit,        Role::sleep,     Role::wake};
    return roles;
}

const CompanionAnimationSemanticRoleSet& hardImpactFallbackExcludedRoles()
{
    static const CompanionAnimationSemanticRoleSet roles{Role::drowsy, Role::expression, Role::heartbroken,
                                                         Role::sleep};
    return roles;
}

const CompanionAnimationSemanticRoleSet& conversationPoseExcludedSemanticRoles()
{
    static const CompanionAnimationSemanticRoleSet roles = [] {
        CompanionAnimationSemanticRoleSet set = pickupSemanticRoles();
        set.insert(Role::reminderStretch);
        return set;
    }();
    return roles;
}

const CompanionAnimationSemanticRoleSet& performReactionExcludedSemanticRoles()
{
    static const CompanionAnimationSemanticRoleSet roles = [] {
        CompanionAnimationSemanticRoleSet set = pickupSemanticRoles();
        set.insert(Role::sleep);
        set.insert(Role::drowsy);
        return set;
    }();
    return roles;
}

} // namespace CompanionSemanticRoleSets

namespace CompanionSemanticResolution {

QSet<QString> sparseTrackAnimationNames(const CompanionPack* pack)
{
    QSet<QString> names;
    if (!pack || !pack->animations())
        return names;
    for (const auto& overlay : pack->animations()->overlays) {
        names.insert(overlay.baseAnimationName);
        names.unite(overlay.track1Body.plumoraAnimationNames());
        names.unite(overlay.track2Arms.plumoraAnimationNames());
        names.unite(overlay.track3SpecialEvent.plumoraAnimationNames());
        names.unite(overlay.track4BodySpin.plumoraAnimationNames());
        names.unite(overlay.track5Feet.plumoraAnimationNames());
    }
    return names;
}

bool isSparseTrackByName(const QString& name)
{
    const QString lowered = name.toLower();
    return lowered.startsWith(u"track") || lowered.contains(u"/track");
}

bool isSparseTrackAnimationName(const std::optional<QString>& name, const CompanionPack* pack)
{
    if (!name)
        return false;
    return isSparseTrackByName(*name) || sparseTrackAnimationNames(pack).contains(*name);
}

const CompanionIdleVariantManifest* idleVariant(const std::optional<QString>& name, const CompanionPack* pack)
{
    if (!name || !pack || !pack->animations())
        return nullptr;
    for (const auto& variant : pack->animations()->idle)
        if (variant.animation == *name)
            return &variant;
    return nullptr;
}

bool isOneShotIdleSpecial(const QString& name, const CompanionPack* pack)
{
    const auto* variant = idleVariant(name, pack);
    return variant && variant->loops == false;
}

std::optional<QString> runtimeAnimationName(const QString& key, const CompanionPack* pack)
{
    if (!pack || !pack->animations())
        return std::nullopt;
    const auto& a = *pack->animations();
    const auto first = [](const auto& list) -> std::optional<QString> {
        return list.empty() ? std::nullopt : std::optional<QString>(list.front().animation);
    };
    if (key == u"walk")
        return first(a.movement.walk);
    if (key == u"run")
        return a.movement.run.empty() ? first(a.movement.walk) : first(a.movement.run);
    if (key == u"trot")
        return a.movement.trot.empty() ? first(a.movement.walk) : first(a.movement.trot);
    if (key == u"jump")
        return a.jump.empty() ? std::nullopt : std::optional<QString>(a.jump.front().phase2);
    if (key == u"turn")
        return a.turn.empty() ? first(a.idle) : first(a.turn);
    return first(a.idle);
}

bool shouldRestartIdenticalDesktopPlayback(const std::optional<CompanionBaseTrackFacts>& baseTrack,
                                           bool isDesktopPlacementActive, const CompanionPack* pack)
{
    if (!baseTrack || !isDesktopPlacementActive)
        return false;
    if (baseTrack->animationName && isOneShotIdleSpecial(*baseTrack->animationName, pack))
        return false;
    return baseTrack->loops ? baseTrack->hasQueuedAnimations : true;
}

std::optional<QString> preferredHappyTrack2FallbackAnimationName(const std::vector<QString>& candidateNames)
{
    for (const QString& candidate : candidateNames) {
        const QString lowered = candidate.toLower();
        for (const char* marker :
             {"arms_upwards", "arms_upward", "arms_up", "arms_raised", "hands_up", "hand_up"})
            if (lowered.contains(QLatin1StringView(marker)))
                return candidate;
    }
    return std::nullopt;
}

} // namespace CompanionSemanticResolution

CompanionSemanticAnimationResolver::CompanionSemanticAnimationResolver(Parts parts)
    : m_catalog(parts.catalog), m_pack(parts.pack), m_scene(parts.scene), m_random(parts.random),
      m_sparseTracks(CompanionSemanticResolution::sparseTrackAnimationNames(parts.pack))
{
}

bool CompanionSemanticAnimationResolver::semanticAnimationAllowedForCurrentPresentation(
    const QString& name) const
{
    namespace Activities = ReviewedBriskoDesktopActivities;
    const auto* entry = m_catalog ? m_catalog->entry(name) : nullptr;
    const auto hasRole = [entry](Role role) {
        return entry && std::find(entry->roles.begin(), entry->roles.end(), role) != entry->roles.end();
    };
    if (hasRole(Role::accessory))
        return false;
    if (name.contains(u"emoji", Qt::CaseInsensitive))
        return false;
    if (hasRole(Role::legacy))
        return false;
    if (CompanionSemanticResolution::isOneShotIdleSpecial(name, m_pack))
        return false;
    if (!m_pack)
        return true;
    const QString& id = m_pack->id();
    if (id == u"doge")
        return !Activities::isRestrictedDogeSemanticActivityAnimationName(name);
    if ((id == u"waddlo_penguin" || id == u"waddlo_zubbo") &&
        Activities::isRestrictedWaddloSemanticActivityAnimationName(name))
        return false;
    if (id == u"doru" && Activities::isRestrictedDoruSemanticActivityAnimationName(name))
        return false;
    if (id == u"zuva" || id == u"dizo") {
        for (const char* prefix :
             {"zuva_reading_A_", "zuva_working_A_", "zuva_relaxing_A_", "zuva_napping_A_", "zuva_popcorn_A_"})
            if (name.startsWith(QLatin1StringView(prefix)))
                return false;
    }
    if (id == u"mopwell") {
        for (const char* prefix : {"mopwell_playing_A_", "mopwell_reading_A_", "mopwell_cleaning_A_"})
            if (name.startsWith(QLatin1StringView(prefix)))
                return false;
    }
    if (Activities::snuggletsPackIDs().contains(id) &&
        Activities::isRestrictedSnuggletsSemanticActivityAnimationName(name))
        return false;
    if (Activities::pebblePalsPackIDs().contains(id))
        return !Activities::isRestrictedPebblePalsSemanticActivityAnimationName(name, id);
    return true;
}

bool CompanionSemanticAnimationResolver::isHeadResetSafeFullBodyAnimationName(
    const std::optional<QString>& name) const
{
    if (!name || CompanionSemanticResolution::isSparseTrackByName(*name) || m_sparseTracks.contains(*name))
        return false;
    if (!m_scene)
        return true;
    const QString head = QStringLiteral("head");
    const bool hasHead = m_scene->hasBone(head);
    if (m_scene->keyedBoneCount(*name) < (hasHead ? 5 : 1))
        return false;
    return hasHead ? m_scene->keysBone(*name, head) : true;
}

std::optional<QString> CompanionSemanticAnimationResolver::semanticAnimationName(
    const CompanionAnimationSemanticRoleGroups& groups,
    const std::optional<std::vector<QString>>& candidateNames,
    const std::optional<CompanionAnimationSemanticRoleSet>& excludingRoles) const
{
    return resolve(groups, candidateNames, excludingRoles, false);
}

std::optional<QString> CompanionSemanticAnimationResolver::fullBodySemanticAnimationName(
    const CompanionAnimationSemanticRoleGroups& groups,
    const std::optional<std::vector<QString>>& candidateNames,
    const std::optional<CompanionAnimationSemanticRoleSet>& excludingRoles) const
{
    return resolve(groups, candidateNames, excludingRoles, true);
}

std::optional<QString> CompanionSemanticAnimationResolver::resolve(
    const CompanionAnimationSemanticRoleGroups& groups,
    const std::optional<std::vector<QString>>& candidateNames,
    const std::optional<CompanionAnimationSemanticRoleSet>& excludingRoles, bool fullBody) const
{
    if (!m_catalog)
        return std::nullopt;
    const CompanionAnimationSemanticRoleSet& excluded =
        excludingRoles ? *excludingRoles : CompanionSemanticRoleSets::pickupSemanticRoles();
    const auto passes = [&](const QString& name) {
        if (!semanticAnimationAllowedForCurrentPresentation(name))
            return false;
        if (!excluded.empty()) {
            const auto* entry = m_catalog->entry(name);
            if (entry && excluded.intersects(CompanionAnimationSemanticRoleSet::of(entry->roles)))
                return false;
        }
        return !fullBody || isHeadResetSafeFullBodyAnimationName(name);
    };
    std::optional<std::vector<QString>> filtered;
    if (candidateNames) {
        filtered.emplace();
        for (const QString& name : *candidateNames)
            if (passes(name))
                filtered->push_back(name);
    }
    const auto pick = [&](const std::vector<QString>& matches) -> std::optional<QString> {
        std::vector<QString> eligible;
        for (const QString& name : orderedUnique(matches)) {
            if (!candidateNames && name.contains(u"notch", Qt::CaseInsensitive))
                continue;
            if (passes(name))
                eligible.push_back(name);
        }
        const auto index = uniformChoiceIndex(eligible.size(), m_random);
        return index ? std::optional<QString>(eligible[*index]) : std::nullopt;
    };
    for (const auto& group : groups) {
        if (auto name = pick(m_catalog->animationNamesMatchingAll(group, filtered)))
            return name;
        if (auto name = pick(m_catalog->animationNamesMatchingAny(group, filtered)))
            return name;
    }
    return std::nullopt;
}

} // namespace plumora
