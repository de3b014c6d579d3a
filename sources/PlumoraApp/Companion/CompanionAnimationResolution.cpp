#include "PlumoraApp/Companion/CompanionAnimationResolution.h"

#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCompanionKit/Semantics/CompanionAnimationNamePrefixes.h"
#include "PlumoraCompanionKit/Semantics/CompanionCurrentDesktopActivity.h"
#include "PlumoraCompanionKit/Semantics/CompanionIdleChoice.h"
#include "PlumoraCompanionKit/Semantics/CompanionOverlayChoices.h"
#include "PlumoraCompanionKit/Semantics/CompanionOverlayPlaybackSupport.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticAnimationResolver.h"

#include <algorithm>

namespace plumora {

namespace {

// The loaded desktop scene as the kit's choices ask it.
class LoadedSceneAnimationFacts final : public CompanionAnimationSceneFacts
{
public:
    explicit LoadedSceneAnimationFacts(std::shared_ptr<NativeSpineScene> scene) : m_scene(std::move(scene)) {}

    bool containsAnimation(const QString& name) const override { return m_scene->containsAnimation(name); }
    double duration(const std::optional<QString>& name) const override { return m_scene->duration(name); }
    bool hasBone(const QString& boneName) const override { return m_scene->hasBone(boneName); }
    int keyedBoneCount(const QString& animationName) const override
    {
        return m_scene->keyedBoneCount(animationName);
    }
    bool keysBone(const QString& animationName, const QString& boneName) const override
    {
        return m_scene->keysBone(animationName, boneName);
    }

private:
    std::shared_ptr<NativeSpineScene> m_scene;
};

std::optional<LoadedSceneAnimationFacts> sceneFactsOf(const CompanionSceneModel& scene)
{
    if (auto loaded = scene.companionScene())
        return LoadedSceneAnimationFacts(std::move(loaded));
    return std::nullopt;
}

} // namespace

CompanionAnimationSemanticCatalog companionSemanticCatalog(const NativeSpineSemanticCatalog& loaded)
{
    CompanionAnimationSemanticCatalog catalog;
    catalog.entries.reserve(loaded.entries.size());
    for (const NativeSpineSemanticEntry& entry : loaded.entries) {
        CompanionAnimationSemanticEntry converted{entry.animationName, {}, {}};
        for (const QString& role : entry.roles)
            if (const auto known = fromRawValue<CompanionAnimationSemanticRole>(role))
                converted.roles.push_back(*known);
        converted.sources.assign(entry.sources.begin(), entry.sources.end());
        catalog.entries.push_back(std::move(converted));
    }
    catalog.unmappedAnimationNames.assign(loaded.unmappedAnimationNames.begin(),
                                          loaded.unmappedAnimationNames.end());
    return catalog;
}

CompanionAnimationResolution::CompanionAnimationResolution(Parts parts, QObject* parent)
    : QObject(parent), m_scene(parts.scene), m_playback(parts.playback), m_random(parts.random)
{
    connect(&m_scene, &CompanionSceneModel::companionAnimationSemanticsChanged, this,
            &CompanionAnimationResolution::reloadCatalog);
    reloadCatalog();
}

void CompanionAnimationResolution::reloadCatalog()
{
    const auto& loaded = m_scene.companionAnimationSemantics();
    m_catalog = loaded ? std::optional(companionSemanticCatalog(*loaded)) : std::nullopt;
}

template <typename Use>
auto CompanionAnimationResolution::withResolver(const CompanionPack* pack, Use&& use) const
{
    const auto facts = sceneFactsOf(m_scene);
    const CompanionSemanticAnimationResolver resolver({.catalog = m_catalog ? &*m_catalog : nullptr,
                                                       .pack = pack ? pack : m_scene.selectedPack(),
                                                       .scene = facts ? &*facts : nullptr,
                                                       .random = m_random});
    return use(resolver);
}

std::optional<QString> CompanionAnimationResolution::semanticAnimationName(
    const CompanionAnimationSemanticRoleGroups& groups,
    const std::optional<std::vector<QString>>& candidateNames,
    const std::optional<CompanionAnimationSemanticRoleSet>& excludingRoles) const
{
    return withResolver(nullptr, [&](const CompanionSemanticAnimationResolver& resolver) {
        return resolver.semanticAnimationName(groups, candidateNames, excludingRoles);
    });
}

std::optional<QString> CompanionAnimationResolution::fullBodySemanticAnimationName(
    const CompanionAnimationSemanticRoleGroups& groups,
    const std::optional<std::vector<QString>>& candidateNames,
    const std::optional<CompanionAnimationSemanticRoleSet>& excludingRoles) const
{
    return withResolver(nullptr, [&](const CompanionSemanticAnimationResolver& resolver) {
        return resolver.fullBodySemanticAnimationName(groups, candidateNames, excludingRoles);
    });
}

bool CompanionAnimationResolution::isHeadResetSafeFullBodyAnimationName(const std::optional<QString>& name,
                                                                        const CompanionPack* pack) const
{
    return withResolver(pack, [&](const CompanionSemanticAnimationResolver& resolver) {
        return resolver.isHeadResetSafeFullBodyAnimationName(name);
    });
}

bool CompanionAnimationResolution::isSparseTrackAnimationName(const std::optional<QString>& name,
                                                              const CompanionPack* pack) const
{
    return CompanionSemanticResolution::isSparseTrackAnimationName(name,
                                                                   pack ? pack : m_scene.selectedPack());
}

std::optional<CompanionAnimationPlayback>
CompanionAnimationResolution::idlePlayback(const CompanionPack* pack, bool includeOneShotSpecials)
{
    const auto choice =
        m_playback.idleMemory().idlePlayback(pack ? pack : m_scene.selectedPack(), includeOneShotSpecials);
    if (!choice)
        return std::nullopt;
    CompanionAnimationPlayback playback{choice->animationName, choice->loops, {}, {}, QStringLiteral("idle")};
    if (choice->queuedLoopAnimationName)
        playback.queuedAnimations.push_back(
            NativeSpineQueuedAnimation{*choice->queuedLoopAnimationName, true, 0});
    return playback;
}

std::optional<QString> CompanionAnimationResolution::turnAnimationName() const
{
    return CompanionIdleChoices::turnAnimationName(m_scene.selectedPack(), m_random);
}

std::vector<CompanionMovementVariantManifest>
CompanionAnimationResolution::movementVariants(DesktopTravelPace pace, const CompanionPack* pack) const
{
    const CompanionPack* resolved = pack ? pack : m_scene.selectedPack();
    if (!resolved || !resolved->animations())
        return {};
    const auto& movement = resolved->animations()->movement;
    switch (pace) {
    case DesktopTravelPace::walk:
        return movement.walk;
    case DesktopTravelPace::trot:
        return movement.trot;
    case DesktopTravelPace::run:
        return movement.run;
    }
    return {};
}

double CompanionAnimationResolution::notchAscentLiftDelay(const std::optional<QString>& animationName) const
{
    const auto facts = sceneFactsOf(m_scene);
    return CompanionIdleChoices::notchAscentLiftDelay(animationName, facts ? &*facts : nullptr);
}

std::optional<QString> CompanionAnimationResolution::firstAvailableAnimation(
    const std::vector<QString>& exactCandidates, const std::vector<std::vector<QString>>& prefixLists) const
{
    const auto facts = sceneFactsOf(m_scene);
    return CompanionAnimationNamePrefixes::firstAvailableAnimation(exactCandidates, prefixLists,
                                                                   facts ? &*facts : nullptr);
}

bool CompanionAnimationResolution::currentPackContainsAnimation(const QString& name) const
{
    if (const auto loaded = m_scene.companionScene(); loaded && loaded->containsAnimation(name))
        return true;
    if (!m_catalog)
        return false;
    const auto& unmapped = m_catalog->unmappedAnimationNames;
    return m_catalog->entry(name) || std::find(unmapped.begin(), unmapped.end(), name) != unmapped.end();
}

const CompanionAnimationOverlayManifest* CompanionAnimationResolution::preferredOverlayManifest(
    const CompanionAnimationSemanticRoleGroups& preferredBaseRoleGroups) const
{
    const CompanionPack* pack = m_scene.selectedPack();
    if (!pack || !pack->animations() || pack->animations()->overlays.empty())
        return nullptr;
    const auto& overlays = pack->animations()->overlays;
    std::vector<QString> bases;
    for (const auto& overlay : overlays)
        bases.push_back(overlay.baseAnimationName);
    if (const auto name = semanticAnimationName(preferredBaseRoleGroups, bases))
        for (const auto& overlay : overlays)
            if (overlay.baseAnimationName == *name)
                return &overlay;
    return &overlays.front();
}

std::optional<CompanionAnimationPlayback> CompanionAnimationResolution::overlayResponsePlayback(
    const CompanionAnimationSemanticRoleGroups& preferredBaseRoleGroups, CompanionOverlayMood mood,
    const CompanionAnimationSemanticRoleGroups& preferredTrack1RoleGroups,
    const CompanionAnimationSemanticRoleGroups& preferredTrack2RoleGroups,
    const CompanionAnimationSemanticRoleGroups& preferredTrack3RoleGroups, const QString& emote) const
{
    const auto* overlay = preferredOverlayManifest(preferredBaseRoleGroups);
    if (!overlay)
        return std::nullopt;
    std::vector<NativeSpineTrackPlayback> tracks;
    const auto addTrack = [&](int index, const CompanionOverlayExpressionTrackManifest& track,
                              const CompanionAnimationSemanticRoleGroups& groups, bool loops) {
        const auto candidates = CompanionOverlayChoices::overlayCandidates(track, mood);
        if (candidates.empty())
            return;
        std::vector<QString> names;
        for (const auto& candidate : candidates)
            names.push_back(candidate.animation);
        auto name = semanticAnimationName(groups, names);
        if (!name && index == 2 && mood == CompanionOverlayMood::happy)
            name = CompanionSemanticResolution::preferredHappyTrack2FallbackAnimationName(names);
        if (!name)
            name = CompanionOverlayPlaybackSupport::defaultSupportAnimationName(
                index, overlay->baseAnimationName, candidates);
        if (name)
            tracks.push_back(NativeSpineTrackPlayback{index, name, loops, 1.0f, {}});
    };
    addTrack(1, overlay->track1Body, preferredTrack1RoleGroups, true);
    addTrack(2, overlay->track2Arms, preferredTrack2RoleGroups, true);
    addTrack(3, overlay->track3SpecialEvent, preferredTrack3RoleGroups, false);
    if (tracks.empty())
        return std::nullopt;
    return CompanionAnimationPlayback{overlay->baseAnimationName, true, {}, std::move(tracks), emote};
}

std::optional<QString>
CompanionAnimationResolution::packExpressionAnimationName(CompanionPackExpressionKey key) const
{
    const CompanionPack* pack = m_scene.selectedPack();
    const auto name = CompanionReactionCatalog::expressionAnimationName(
        key, pack ? pack->expressions() : std::optional<CompanionExpressionManifest>());
    if (!name)
        return std::nullopt;
    if (const auto loaded = m_scene.companionScene(); loaded && !loaded->containsAnimation(*name))
        return std::nullopt;
    return name;
}

std::optional<QString> CompanionAnimationResolution::fullBodyIdleAnimationName(const CompanionPack* pack)
{
    const CompanionPack* resolved = pack ? pack : m_scene.selectedPack();
    const auto variants = resolved && resolved->animations() ? resolved->animations()->idle
                                                             : std::vector<CompanionIdleVariantManifest>{};
    std::vector<CompanionIdleVariantManifest> pool;
    std::vector<QString> safeNames;
    for (const auto& variant : variants) {
        if (!isHeadResetSafeFullBodyAnimationName(variant.animation, resolved))
            continue;
        safeNames.push_back(variant.animation);
        if (variant.loops != false)
            pool.push_back(variant);
    }
    auto& memory = m_playback.idleMemory();
    if (const auto chosen = memory.weightedIdleVariantAvoidingRecent(pool)) {
        memory.rememberIdleAnimationName(chosen->animation, static_cast<int>(pool.size()));
        return chosen->animation;
    }
    static const CompanionAnimationSemanticRoleGroups wholeFigureIdleGroups{
        {CompanionAnimationSemanticRole::comfortable},
        {CompanionAnimationSemanticRole::neutral},
        {CompanionAnimationSemanticRole::idle}};
    const auto candidates =
        safeNames.empty() ? std::optional<std::vector<QString>>() : std::optional(safeNames);
    if (const auto name = fullBodySemanticAnimationName(wholeFigureIdleGroups, candidates))
        return name;
    return m_playback.randomIdleAnimationName(resolved, false);
}

std::vector<NativeSpineQueuedAnimation> CompanionAnimationResolution::idleTailQueue()
{
    const auto name = m_playback.randomIdleAnimationName(nullptr, false);
    if (!name)
        return {};
    return {NativeSpineQueuedAnimation{*name, true, 0}};
}

bool CompanionAnimationResolution::isSleepFamilyAnimationName(const QString& name) const
{
    return CompanionCurrentDesktopActivity::isSleepFamilyAnimationName(name,
                                                                       m_catalog ? &*m_catalog : nullptr);
}

CompanionAnimationPlayback
CompanionAnimationResolution::conversationPosePlayback(const CompanionAnimationSemanticRoleGroups& groups,
                                                       bool loops, const QString& emote)
{
    auto name = semanticAnimationName(groups, std::nullopt,
                                      CompanionSemanticRoleSets::conversationPoseExcludedSemanticRoles());
    if (!name)
        name = m_playback.randomIdleAnimationName(nullptr, false);
    return CompanionAnimationPlayback{name, loops, {}, {}, emote};
}

CompanionAnimationPlayback CompanionAnimationResolution::listeningPlayback()
{
    return conversationPosePlayback(CompanionIdleChoices::listeningPoseRoleGroups(), true,
                                    QStringLiteral("listen"));
}

CompanionAnimationPlayback CompanionAnimationResolution::thinkingPlayback(bool loops)
{
    return conversationPosePlayback(CompanionIdleChoices::thinkingPoseRoleGroups(), loops,
                                    QStringLiteral("think"));
}

CompanionAnimationPlayback CompanionAnimationResolution::speakingPlayback()
{
    return conversationPosePlayback(CompanionIdleChoices::speakingPoseRoleGroups(), true,
                                    QStringLiteral("speak"));
}

CompanionAnimationPlayback
CompanionAnimationResolution::speechPlayback(const CompanionAnimationPlayback& basePlayback,
                                             const std::optional<QString>& mouthAnimationName) const
{
    constexpr int mouthTrack = 6;
    auto tracks = m_playback.resolvedOverlayTracks(basePlayback.animationName, basePlayback.overlayTracks);
    std::erase_if(tracks,
                  [](const NativeSpineTrackPlayback& track) { return track.trackIndex == mouthTrack; });
    tracks.push_back(NativeSpineTrackPlayback{mouthTrack, mouthAnimationName, false, 1.0f, {}});
    std::stable_sort(tracks.begin(), tracks.end(),
                     [](const auto& a, const auto& b) { return a.trackIndex < b.trackIndex; });
    CompanionAnimationPlayback playback = basePlayback;
    playback.overlayTracks = std::move(tracks);
    return playback;
}

std::optional<QString>
CompanionAnimationResolution::preferredLeapingSiblingAnimationName(const std::optional<QString>& name,
                                                                   const QString& targetPhaseToken) const
{
    if (!name)
        return std::nullopt;
    QString sibling;
    if (name->contains(u"jumping"))
        sibling = QString(*name).replace(QStringLiteral("jumping"), QStringLiteral("leaping"));
    else if (name->contains(u"leaping"))
        sibling = *name;
    else
        return std::nullopt;
    for (const QString& token :
         {QStringLiteral("phase1"), QStringLiteral("phase2"), QStringLiteral("phase3")})
        if (sibling.contains(token))
            sibling.replace(token, targetPhaseToken);
    const auto scene = m_scene.companionScene();
    if (!scene || !scene->containsAnimation(sibling))
        return std::nullopt;
    return sibling;
}

} // namespace plumora
