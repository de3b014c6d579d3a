#include "PlumoraCompanionKit/Semantics/CompanionIdleChoice.h"

#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticAnimationResolver.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticChoice.h"

#include <algorithm>

namespace plumora {

namespace CompanionIdleChoices {

std::vector<CompanionIdleVariantManifest>
ordinaryIdleVariants(const std::vector<CompanionIdleVariantManifest>& variants)
{
    std::vector<CompanionIdleVariantManifest> ordinary;
    std::copy_if(variants.begin(), variants.end(), std::back_inserter(ordinary),
                 [](const auto& v) { return v.loops != false; });
    return ordinary;
}

std::optional<QString> turnAnimationName(const CompanionPack* pack, RandomSource& random)
{
    if (pack && pack->animations() && !pack->animations()->turn.empty()) {
        const auto& turns = pack->animations()->turn;
        const auto index = weightedChoiceIndex(
            turns, [](const auto& v) { return v.weight; }, random);
        return turns[*index].animation;
    }
    return CompanionSemanticResolution::runtimeAnimationName(QStringLiteral("turn"), pack);
}

double notchAscentLiftDelay(const std::optional<QString>& animationName,
                            const CompanionAnimationSceneFacts* scene)
{
    if (!animationName)
        return 0;
    const double duration = scene ? scene->duration(animationName) : 0.36;
    return std::max(0.12, std::min(duration, 1.3));
}

using Role = CompanionAnimationSemanticRole;

const CompanionAnimationSemanticRoleGroups& listeningPoseRoleGroups()
{
    static const CompanionAnimationSemanticRoleGroups groups{
        {Role::aiListening}, {Role::attentionUser, Role::blink}, {Role::idle}};
    return groups;
}

const CompanionAnimationSemanticRoleGroups& thinkingPoseRoleGroups()
{
    static const CompanionAnimationSemanticRoleGroups groups{
        {Role::aiThinking}, {Role::attentionUser, Role::headTilt}, {Role::curious}, {Role::idle}};
    return groups;
}

const CompanionAnimationSemanticRoleGroups& speakingPoseRoleGroups()
{
    static const CompanionAnimationSemanticRoleGroups groups{{Role::aiTexting},
                                                             {Role::attentionUser, Role::smile},
                                                             {Role::attentionUser, Role::blink},
                                                             {Role::curious},
                                                             {Role::happy},
                                                             {Role::idle}};
    return groups;
}

} // namespace CompanionIdleChoices

std::vector<CompanionIdleVariantManifest> CompanionIdleMemory::idleVariantsAvoidingRecent(
    const std::vector<CompanionIdleVariantManifest>& variants) const
{
    if (variants.size() < 2)
        return variants;
    const std::size_t held = std::min(variants.size() - 1, m_recent.size());
    const std::vector<QString> recent(m_recent.end() - static_cast<std::ptrdiff_t>(held), m_recent.end());
    std::vector<CompanionIdleVariantManifest> kept;
    for (const auto& variant : variants)
        if (std::find(recent.begin(), recent.end(), variant.animation) == recent.end())
            kept.push_back(variant);
    return kept.empty() ? variants : kept;
}

std::optional<CompanionIdleVariantManifest> CompanionIdleMemory::weightedIdleVariantAvoidingRecent(
    const std::vector<CompanionIdleVariantManifest>& variants) const
{
    std::vector<CompanionIdleVariantManifest> pool = idleVariantsAvoidingRecent(variants);
    std::vector<CompanionIdleVariantManifest> notDefault;
    for (const auto& variant : pool)
        if (!variant.animation.toLower().endsWith(u"idle_a"))
            notDefault.push_back(variant);
    if (!notDefault.empty())
        pool = std::move(notDefault);
    return weightedChoice(
        pool, [](const auto& v) { return v.weight; }, m_random);
}

void CompanionIdleMemory::rememberIdleAnimationName(const std::optional<QString>& name, int candidateCount)
{
    if (!name)
        return;
    m_recent.erase(std::remove(m_recent.begin(), m_recent.end(), *name), m_recent.end());
    m_recent.push_back(*name);
    if (candidateCount < 2) {
        m_recent.clear();
        return;
    }
    const auto keep = static_cast<std::size_t>(candidateCount - 1);
    if (m_recent.size() > keep)
        m_recent.erase(m_recent.begin(), m_recent.end() - static_cast<std::ptrdiff_t>(keep));
}

std::vector<CompanionIdleVariantManifest> CompanionIdleMemory::idlePool(const CompanionPack* pack,
                                                                        bool includeOneShotSpecials) const
{
    const std::vector<CompanionIdleVariantManifest> variants =
        pack && pack->animations() ? pack->animations()->idle : std::vector<CompanionIdleVariantManifest>{};
    std::vector<CompanionIdleVariantManifest> pool =
        includeOneShotSpecials && !m_specialIdleCooldownActive
            ? variants
            : CompanionIdleChoices::ordinaryIdleVariants(variants);
    return pool.empty() ? variants : pool;
}

std::optional<QString> CompanionIdleMemory::heldIdleOf(const CompanionPack* pack) const
{
    if (!m_heldIdle || !pack || !pack->animations())
        return std::nullopt;
    const auto& variants = pack->animations()->idle;
    const bool known = std::any_of(variants.begin(), variants.end(),
                                   [&](const auto& variant) { return variant.animation == *m_heldIdle; });
    return known ? m_heldIdle : std::nullopt;
}

std::optional<QString> CompanionIdleMemory::randomIdleAnimationName(const CompanionPack* pack,
                                                                    bool includeOneShotSpecials)
{
    if (auto held = heldIdleOf(pack))
        return held;
    const auto pool = idlePool(pack, includeOneShotSpecials);
    if (const auto chosen = weightedIdleVariantAvoidingRecent(pool)) {
        rememberIdleAnimationName(chosen->animation, static_cast<int>(pool.size()));
        return chosen->animation;
    }
    return CompanionSemanticResolution::runtimeAnimationName(QStringLiteral("idle"), pack);
}

std::optional<CompanionIdlePlaybackChoice>
CompanionIdleMemory::idlePlayback(const CompanionIdleVariantManifest* variant,
                                  const std::optional<QString>& fallbackLoopAnimationName)
{
    if (variant) {
        if (variant->loops != false)
            return CompanionIdlePlaybackChoice{variant->animation, true, std::nullopt};
        std::optional<QString> queued;
        if (fallbackLoopAnimationName && *fallbackLoopAnimationName != variant->animation)
            queued = fallbackLoopAnimationName;
        return CompanionIdlePlaybackChoice{variant->animation, false, queued};
    }
    if (fallbackLoopAnimationName)
        return CompanionIdlePlaybackChoice{*fallbackLoopAnimationName, true, std::nullopt};
    return std::nullopt;
}

std::optional<CompanionIdlePlaybackChoice> CompanionIdleMemory::idlePlayback(const CompanionPack* pack,
                                                                             bool includeOneShotSpecials)
{
    if (auto held = heldIdleOf(pack)) {
        m_specialIdleCooldownActive = false;
        return CompanionIdlePlaybackChoice{std::move(*held), true, std::nullopt};
    }
    const auto pool = idlePool(pack, includeOneShotSpecials);
    const auto chosen = weightedIdleVariantAvoidingRecent(pool);

    const std::vector<CompanionIdleVariantManifest> variants =
        pack && pack->animations() ? pack->animations()->idle : std::vector<CompanionIdleVariantManifest>{};
    const auto ordinary = CompanionIdleChoices::ordinaryIdleVariants(variants);
    std::vector<CompanionIdleVariantManifest> fallbacks;
    for (const auto& variant : ordinary)
        if (!chosen || variant.animation != chosen->animation)
            fallbacks.push_back(variant);
    if (fallbacks.empty())
        fallbacks = ordinary;
    const auto fallback = weightedIdleVariantAvoidingRecent(fallbacks);

    auto playback = idlePlayback(chosen ? &*chosen : nullptr,
                                 fallback ? std::optional<QString>(fallback->animation) : std::nullopt);
    const bool special = chosen && chosen->loops == false;
    m_specialIdleCooldownActive = special;
    const int count = static_cast<int>(pool.size());
    if (playback) {
        rememberIdleAnimationName(playback->animationName, count);
        if (special && playback->queuedLoopAnimationName)
            rememberIdleAnimationName(playback->queuedLoopAnimationName, count);
    }
    return playback;
}

} // namespace plumora
