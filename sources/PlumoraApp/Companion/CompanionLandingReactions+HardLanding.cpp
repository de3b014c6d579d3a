#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionLandingReactions.h"
#include "PlumoraApp/Companion/CompanionReactionPlaybacks.h"
#include "PlumoraCompanionKit/Semantics/CompanionReactionCatalog.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticAnimationResolver.h"

namespace plumora {

namespace {

using Role = CompanionAnimationSemanticRole;

const CompanionAnimationSemanticRoleGroups& upsetRoleGroups()
{
    static const CompanionAnimationSemanticRoleGroups groups{
        {Role::sad, Role::angry}, {Role::sad}, {Role::angry}, {Role::tired}};
    return groups;
}

} // namespace

QString CompanionLandingReactions::hardLandingReactionEmote() const
{
    const CompanionReactionIntent intent =
        m_reactions
            .firstSupportedReactionIntent({CompanionReactionIntent::frustration,
                                           CompanionReactionIntent::tired, CompanionReactionIntent::comfort})
            .value_or(CompanionReactionIntent::frustration);
    return CompanionReactionCatalog::definition(intent).emote;
}

std::optional<QString>
CompanionLandingReactions::fullBodyUpsetAnimationName(bool excludingFallbackRoles) const
{
    std::optional<CompanionAnimationSemanticRoleSet> excluded;
    if (excludingFallbackRoles)
        excluded = CompanionSemanticRoleSets::hardImpactFallbackExcludedRoles();
    return m_services.resolution.fullBodySemanticAnimationName(upsetRoleGroups(), std::nullopt, excluded);
}

std::optional<QString> CompanionLandingReactions::pickupImpactAnimationName() const
{
    // The impact roles are pickup roles, which a resolver leaves out unless told to exclude nothing.
    return m_services.resolution.fullBodySemanticAnimationName(
        {{Role::pickupImpactHigh}, {Role::pickupImpact}}, std::nullopt, CompanionAnimationSemanticRoleSet{});
}

std::optional<QString> CompanionLandingReactions::fullBodyIdleAnimationName() const
{
    return m_services.resolution.fullBodyIdleAnimationName();
}

std::optional<QString> CompanionLandingReactions::runtimeAnimationName(const QString& role) const
{
    return CompanionSemanticResolution::runtimeAnimationName(role, m_services.selectedPack());
}

} // namespace plumora
