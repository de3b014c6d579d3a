#include "PlumoraApp/Companion/CompanionLandingReactions.h"

#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionReactionPlaybacks.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCompanionKit/Semantics/CompanionReactionCatalog.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticAnimationResolver.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticChoice.h"

namespace plumora {

namespace {

using Role = CompanionAnimationSemanticRole;
using Intent = CompanionReactionIntent;
using Context = CompanionLandingReactionContext;

std::vector<Intent> landingIntents(Context context)
{
    switch (context) {
    case Context::gentle:
        return {Intent::cozy, Intent::comfort, Intent::curiosity, Intent::shy};
    case Context::toss:
        return {Intent::frustration, Intent::surprise, Intent::comfort, Intent::tired};
    case Context::hardImpact:
        return {Intent::frustration, Intent::tired, Intent::comfort};
    case Context::notchDrop:
        return {Intent::cozy, Intent::comfort, Intent::curiosity};
    }
    return {};
}

struct WeightedClip
{
    QString animationName;
    bool loops = false;
    QString emote;
    double weight = 0;
};

bool hasRole(const CompanionAnimationSemanticRoleSet& roles, Role role)
{
    return roles.contains(role);
}

// A rough landing reads anger and sadness first; a gentle one reads joy first.
WeightedClip pickupReactionChoice(const QString& name, const CompanionAnimationSemanticRoleSet& roles,
                                  Context context)
{
    const bool rough = context == Context::toss || context == Context::hardImpact;
    const bool joyful = hasRole(roles, Role::happy) || hasRole(roles, Role::laugh);
    auto choice = [&](const char* emote, double weight) {
        return WeightedClip{name, false, QString::fromLatin1(emote), weight};
    };
    if (rough) {
        if (hasRole(roles, Role::angry))
            return choice("frustrated", 1.2);
        if (hasRole(roles, Role::sad))
            return choice("sad", 1.0);
        if (hasRole(roles, Role::tired))
            return choice("tired", 0.6);
        if (joyful)
            return choice("happy", 0.45);
        return choice("react", 0.5);
    }
    if (joyful)
        return choice("happy", 1.6);
    if (hasRole(roles, Role::tired))
        return choice("tired", 0.7);
    if (hasRole(roles, Role::sad))
        return choice("sad", 0.4);
    if (hasRole(roles, Role::angry))
        return choice("frustrated", 0.25);
    return choice("react", 0.5);
}

// Weights of the happy, angry and sad expressions per landing; none: not offered.
std::array<std::optional<double>, 3> expressionWeights(Context context)
{
    switch (context) {
    case Context::gentle:
    case Context::notchDrop:
        return {0.9, 0.2, 0.4};
    case Context::toss:
        return {0.3, 1.1, 0.7};
    case Context::hardImpact:
        return {std::nullopt, 1.6, 1.4};
    }
    return {};
}

} // namespace

CompanionLandingReactions::CompanionLandingReactions(CompanionAnimationServices services,
                                                     const CompanionReactionPlaybacks& reactions,
                                                     QObject* parent)
    : QObject(parent), m_services(services), m_reactions(reactions)
{
}

CompanionAnimationPlayback CompanionLandingReactions::landingReactionPlayback(Context context) const
{
    if (auto playback = resolvedLandingReactionPlayback(context))
        return *playback;
    const auto intents = landingIntents(context);
    for (Intent intent : intents)
        if (auto playback =
                landingReactionPlaybackCandidate(m_reactions.fullBodyReactionPlayback(intent),
                                                 CompanionSemanticRoleSets::landingRecoveryExcludedRoles()))
            return *playback;
    if (auto playback = genericPackPickupLandingPlayback(context))
        return *playback;
    const Intent fallback = m_reactions.firstSupportedReactionIntent(intents).value_or(intents.front());
    return m_reactions.genericFullBodyReactPlayback(CompanionReactionCatalog::definition(fallback).emote);
}

bool CompanionLandingReactions::isUsablePickupReaction(const QString& name) const
{
    if (!m_services.sceneContains(name) || !m_services.resolution.isHeadResetSafeFullBodyAnimationName(name))
        return false;
    const QString lower = name.toLower();
    if (lower.contains(u"sleep") || lower.contains(u"napping"))
        return false;
    const auto roles = CompanionAnimationSemanticRoleSet::of(m_services.roles(name));
    return !roles.contains(Role::sleep) && !roles.contains(Role::drowsy);
}

std::optional<CompanionAnimationPlayback>
CompanionLandingReactions::resolvedLandingReactionPlayback(Context context) const
{
    const auto* pack = m_services.selectedPack();
    if (!pack || !pack->animations() || pack->animations()->pickup.empty())
        return std::nullopt;
    const auto& reactions = pack->animations()->pickup.front().reactions;
    if (!reactions)
        return std::nullopt;
    std::vector<WeightedClip> choices;
    for (const QString& name : *reactions)
        if (isUsablePickupReaction(name))
            choices.push_back(pickupReactionChoice(
                name, CompanionAnimationSemanticRoleSet::of(m_services.roles(name)), context));
    const auto chosen = weightedChoice(
        choices, [](const WeightedClip& c) { return c.weight; }, m_services.random);
    if (!chosen)
        return std::nullopt;
    return CompanionAnimationPlayback{chosen->animationName, false, {}, {}, chosen->emote};
}

std::optional<CompanionAnimationPlayback> CompanionLandingReactions::landingReactionPlaybackCandidate(
    const std::optional<CompanionAnimationPlayback>& playback,
    const CompanionAnimationSemanticRoleSet& excluded) const
{
    if (!playback || !playback->animationName)
        return playback;
    const QString& name = *playback->animationName;
    if (name.contains(u"emoji", Qt::CaseInsensitive) || isFriendEmojiFeatureAnimationName(name))
        return std::nullopt;
    const auto* catalog = m_services.catalog();
    if (!catalog)
        return playback;
    const auto roles = CompanionAnimationSemanticRoleSet::of(catalog->roles(name));
    if (roles.contains(Role::legacy) || roles.intersects(excluded))
        return std::nullopt;
    return playback;
}

bool CompanionLandingReactions::isFriendEmojiFeatureAnimationName(const std::optional<QString>& name) const
{
    const auto* pack = m_services.selectedPack();
    if (!name || !pack || !pack->animations() || !pack->animations()->social)
        return false;
    const auto& social = *pack->animations()->social;
    const auto named = [&](const std::vector<CompanionEmojiAnimationManifest>& entries) {
        return std::any_of(entries.begin(), entries.end(),
                           [&](const auto& e) { return e.animation == *name; });
    };
    if (social.friendEmojiSend &&
        (named(social.friendEmojiSend->pickup) || named(social.friendEmojiSend->departing)))
        return true;
    return social.friendEmojiReceive && named(social.friendEmojiReceive->presentation);
}

std::optional<CompanionAnimationPlayback>
CompanionLandingReactions::genericPackPickupLandingPlayback(Context context) const
{
    const auto* pack = m_services.selectedPack();
    if (!pack)
        return std::nullopt;
    std::vector<WeightedClip> choices;
    if (pack->animations())
        for (const auto& idle : pack->animations()->idle)
            choices.push_back(WeightedClip{idle.animation, true, QStringLiteral("idle"), 2.4});
    if (const auto& expressions = pack->expressions()) {
        const auto weights = expressionWeights(context);
        const std::array<std::pair<QString, const char*>, 3> clips{
            std::pair{expressions->happy, "happy"}, std::pair{expressions->angry, "frustrated"},
            std::pair{expressions->sad, "sad"}};
        for (std::size_t index = 0; index < clips.size(); ++index) {
            const auto& [name, emote] = clips[index];
            if (!weights[index] || name.isEmpty() ||
                !m_services.resolution.isHeadResetSafeFullBodyAnimationName(name))
                continue;
            if (const auto duration = m_services.sceneDuration(name); duration && !(*duration > 0))
                continue;
            choices.push_back(WeightedClip{name, false, QString::fromLatin1(emote), *weights[index]});
        }
    }
    if (m_services.hasScene())
        std::erase_if(choices,
                      [&](const WeightedClip& c) { return !m_services.sceneContains(c.animationName); });
    const auto chosen = weightedChoice(
        choices, [](const WeightedClip& c) { return c.weight; }, m_services.random);
    if (!chosen)
        return std::nullopt;
    return CompanionAnimationPlayback{chosen->animationName, chosen->loops, {}, {}, chosen->emote};
}

// The hard landing.

namespace {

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
