#include "PlumoraApp/Desktop/Stage/CompanionAnimationChoiceBridge.h"

#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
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

CompanionAnimationPlayback
CompanionAnimationChoiceBridge::landingReactionPlayback(DesktopLandingResponseContext context) const
{
    return m_parts.animation.landings()->landingReactionPlayback(context);
}

QString CompanionAnimationChoiceBridge::hardLandingReactionEmote() const
{
    const CompanionReactionIntent intent =
        m_parts.animation.reactions()
            ->firstSupportedReactionIntent({CompanionReactionIntent::frustration,
                                            CompanionReactionIntent::tired, CompanionReactionIntent::comfort})
            .value_or(CompanionReactionIntent::frustration);
    return CompanionReactionCatalog::definition(intent).emote;
}

std::optional<QString>
CompanionAnimationChoiceBridge::fullBodyUpsetAnimationName(bool excludingFallbackRoles) const
{
    std::optional<CompanionAnimationSemanticRoleSet> excluded;
    if (excludingFallbackRoles)
        excluded = CompanionSemanticRoleSets::hardImpactFallbackExcludedRoles();
    return m_parts.resolution.fullBodySemanticAnimationName(upsetRoleGroups(), std::nullopt, excluded);
}

std::optional<QString> CompanionAnimationChoiceBridge::pickupImpactAnimationName() const
{
    // The impact roles are pickup roles, which a resolver leaves out unless told to exclude nothing.
    return m_parts.resolution.fullBodySemanticAnimationName(
        {{Role::pickupImpactHigh}, {Role::pickupImpact}}, std::nullopt, CompanionAnimationSemanticRoleSet{});
}

std::optional<QString> CompanionAnimationChoiceBridge::fullBodyIdleAnimationName() const
{
    return m_parts.resolution.fullBodyIdleAnimationName();
}

std::optional<QString> CompanionAnimationChoiceBridge::runtimeAnimationName(const QString& role) const
{
    return CompanionSemanticResolution::runtimeAnimationName(role, m_parts.scene.selectedPack());
}

bool CompanionAnimationChoiceBridge::desktopConversationEngaged() const
{
    return m_parts.animation.conversation()->desktopConversationEngaged();
}

void CompanionAnimationChoiceBridge::refreshConversationCompositeForBaseChangeIfActive()
{
    m_parts.animation.conversation()->refreshConversationCompositeForBaseChangeIfActive();
}

} // namespace plumora
