#include "PlumoraApp/Companion/CompanionReactionPlaybacks.h"

#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCompanionKit/Semantics/CompanionAnimationNamePrefixes.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticAnimationResolver.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticChoice.h"

namespace plumora {

namespace {

using Role = CompanionAnimationSemanticRole;
using Intent = CompanionReactionIntent;

const CompanionAnimationSemanticRoleSet& effectPreferredRoles()
{
    static const CompanionAnimationSemanticRoleSet roles{Role::pet,   Role::effect,    Role::tear,
                                                         Role::sweat, Role::angryMark, Role::star};
    return roles;
}

bool isEffectGroup(const CompanionAnimationSemanticRoleGroup& group)
{
    return CompanionAnimationSemanticRoleSet::of(group).intersects(effectPreferredRoles());
}

bool hasEffectGroup(const CompanionAnimationSemanticRoleGroups& groups)
{
    return std::any_of(groups.begin(), groups.end(), isEffectGroup);
}

// Frustration and disgust show the pack's expression only when nothing else fits.
bool expressionComesLast(Intent intent)
{
    return intent == Intent::frustration || intent == Intent::disgusted;
}

CompanionAnimationSemanticRoleGroups
nonExpressionRoleGroups(const CompanionAnimationSemanticRoleGroups& groups)
{
    CompanionAnimationSemanticRoleGroups kept;
    for (const auto& group : groups)
        if (std::find(group.begin(), group.end(), Role::expression) == group.end())
            kept.push_back(group);
    return kept;
}

// An effect group is tried first as a whole-figure clip carrying the effect, then as it is.
CompanionAnimationSemanticRoleGroups expandedEffectGroups(const CompanionAnimationSemanticRoleGroups& groups)
{
    CompanionAnimationSemanticRoleGroups expanded;
    for (const auto& group : groups) {
        if (isEffectGroup(group)) {
            CompanionAnimationSemanticRoleGroup full{Role::full};
            full.insert(full.end(), group.begin(), group.end());
            expanded.push_back(std::move(full));
        }
        expanded.push_back(group);
    }
    return expanded;
}

std::vector<Intent> deduplicated(const std::vector<Intent>& intents)
{
    std::vector<Intent> unique;
    for (Intent intent : intents)
        if (std::find(unique.begin(), unique.end(), intent) == unique.end())
            unique.push_back(intent);
    return unique;
}

} // namespace

CompanionReactionPlaybacks::CompanionReactionPlaybacks(CompanionAnimationServices services, QObject* parent)
    : QObject(parent), m_services(services)
{
}

std::optional<CompanionAnimationPlayback>
CompanionReactionPlaybacks::oneShot(const std::optional<QString>& name, const QString& emote) const
{
    if (!name)
        return std::nullopt;
    return CompanionAnimationPlayback{name, false, {}, {}, emote};
}

std::optional<CompanionAnimationPlayback>
CompanionReactionPlaybacks::preferredReactionPlayback(CompanionReactionIntent intent) const
{
    const auto& definition = CompanionReactionCatalog::definition(intent);
    const auto& resolution = m_services.resolution;
    const auto& direct = definition.directRoleGroups;
    const bool last = expressionComesLast(intent);
    const auto filtered = last ? nonExpressionRoleGroups(direct) : direct;
    const auto expression = definition.packExpression
                                ? resolution.packExpressionAnimationName(*definition.packExpression)
                                : std::nullopt;

    if (hasEffectGroup(direct))
        if (auto playback =
                oneShot(resolution.semanticAnimationName(expandedEffectGroups(direct)), definition.emote))
            return playback;
    if (!last)
        if (auto playback = oneShot(expression, definition.emote))
            return playback;
    if (auto layered = resolution.overlayResponsePlayback(
            definition.preferredBaseRoleGroups, definition.overlayMood, definition.preferredTrack1RoleGroups,
            definition.preferredTrack2RoleGroups, definition.preferredTrack3RoleGroups, definition.emote))
        return layered;
    if (auto playback = oneShot(resolution.semanticAnimationName(filtered), definition.emote))
        return playback;
    if (last)
        return oneShot(expression, definition.emote);
    return std::nullopt;
}

std::optional<CompanionAnimationPlayback>
CompanionReactionPlaybacks::fullBodyReactionPlayback(CompanionReactionIntent intent) const
{
    const auto& definition = CompanionReactionCatalog::definition(intent);
    const auto& resolution = m_services.resolution;
    const auto& direct = definition.directRoleGroups;
    const bool last = expressionComesLast(intent);
    const auto filtered = last ? nonExpressionRoleGroups(direct) : direct;
    auto safeExpression = [&]() -> std::optional<QString> {
        if (!definition.packExpression)
            return std::nullopt;
        auto name = resolution.packExpressionAnimationName(*definition.packExpression);
        if (name && resolution.isHeadResetSafeFullBodyAnimationName(name))
            return name;
        return std::nullopt;
    };

    if (hasEffectGroup(direct))
        if (auto playback = oneShot(resolution.fullBodySemanticAnimationName(direct), definition.emote))
            return playback;
    if (!last)
        if (auto playback = oneShot(safeExpression(), definition.emote))
            return playback;
    if (auto playback = oneShot(resolution.fullBodySemanticAnimationName(filtered), definition.emote))
        return playback;
    if (last && definition.packExpression) {
        if (auto playback = oneShot(safeExpression(), definition.emote))
            return playback;
        return oneShot(resolution.fullBodySemanticAnimationName(direct), definition.emote);
    }
    return std::nullopt;
}

CompanionAnimationPlayback CompanionReactionPlaybacks::genericReactPlayback(const QString& emote) const
{
    static const CompanionAnimationSemanticRoleGroups groups{{Role::attentionUser, Role::headTilt},
                                                             {Role::smile, Role::blink},
                                                             {Role::excitedArms, Role::happy},
                                                             {Role::laugh, Role::wave}};
    static const std::vector<QString> firstNames{"look_user", "smiling_look", "head_tilt",    "excited_arms",
                                                 "laughing",  "laughing_B",   "happy_A",      "happy_B",
                                                 "happy_C",   "happy_jump",   "happy_jump_A", "waving_A"};
    static const std::vector<QString> secondNames{"look_user", "excited_arms", "belly_scratch"};

    using Category = CompanionAnimationNamePrefixes::AnimationCategory;
    const auto& resolution = m_services.resolution;
    const auto* pack = m_services.selectedPack();
    auto name = resolution.semanticAnimationName(groups);
    const bool canonicalLane = CompanionAnimationNamePrefixes::usesCanonicalSpineSourceLane(pack);
    if (!name && !canonicalLane)
        name = resolution.firstAvailableAnimation(
            firstNames,
            {CompanionAnimationNamePrefixes::animationCategoryPrefixes(Category::emotions, pack),
             CompanionAnimationNamePrefixes::animationCategoryPrefixes(Category::basicMovements, pack)});
    if (!name && !canonicalLane)
        name = resolution.firstAvailableAnimation(
            secondNames, {CompanionAnimationNamePrefixes::animationTrackPrefixes(3, pack)});
    if (!name)
        name = m_services.playback.randomIdleAnimationName(nullptr, false);
    return CompanionAnimationPlayback{name, false, {}, {}, emote};
}

CompanionAnimationPlayback
CompanionReactionPlaybacks::genericFullBodyReactPlayback(const QString& emote) const
{
    static const CompanionAnimationSemanticRoleGroups groups{
        {Role::happy}, {Role::comfortable}, {Role::curious}, {Role::neutral}, {Role::idle}};
    auto excluded = CompanionSemanticRoleSets::pickupSemanticRoles();
    excluded.insert(Role::sleep);
    excluded.insert(Role::drowsy);
    auto name = m_services.resolution.fullBodySemanticAnimationName(groups, std::nullopt, excluded);
    if (!name)
        name = m_services.resolution.fullBodyIdleAnimationName();
    return CompanionAnimationPlayback{name, false, {}, {}, emote};
}

std::optional<CompanionReactionIntent>
CompanionReactionPlaybacks::supportedReactionIntent(const std::vector<CompanionReactionIntent>& intents) const
{
    const auto unique = deduplicated(intents);
    std::vector<Intent> supported;
    for (Intent intent : unique)
        if (preferredReactionPlayback(intent))
            supported.push_back(intent);
    const auto& pool = supported.empty() ? unique : supported;
    const auto index = uniformChoiceIndex(pool.size(), m_services.random);
    return index ? std::optional(pool[*index]) : std::nullopt;
}

std::optional<CompanionReactionIntent> CompanionReactionPlaybacks::firstSupportedReactionIntent(
    const std::vector<CompanionReactionIntent>& intents) const
{
    const auto unique = deduplicated(intents);
    for (Intent intent : unique)
        if (preferredReactionPlayback(intent))
            return intent;
    return unique.empty() ? std::nullopt : std::optional(unique.front());
}

CompanionReactionIntent CompanionReactionPlaybacks::preferredReactIntent() const
{
    std::vector<Intent> candidates;
    if (const auto* pack = m_services.selectedPack())
        for (const QString& hint : pack->manifest().behaviors.petting)
            for (Intent intent : CompanionReactionCatalog::intentsForBehaviorHint(hint))
                candidates.push_back(intent);
    for (Intent intent : {Intent::surprise, Intent::playful, Intent::frustration, Intent::curiosity})
        candidates.push_back(intent);
    return supportedReactionIntent(candidates).value_or(Intent::playful);
}

CompanionAnimationPlayback
CompanionReactionPlaybacks::chatReactionPlayback(const QString& userMessage,
                                                 const QString& companionResponse) const
{
    auto intent = CompanionReactionCatalog::inferredIntent(userMessage);
    if (!intent)
        intent = CompanionReactionCatalog::inferredIntent(companionResponse);
    const Intent chosen = intent.value_or(Intent::playful);
    if (auto playback = preferredReactionPlayback(chosen))
        return *playback;
    return genericReactPlayback(CompanionReactionCatalog::definition(chosen).emote);
}

} // namespace plumora
