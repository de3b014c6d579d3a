#include "PlumoraApp/Desktop/Responses/CompanionRestClips.h"

#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCompanionKit/Semantics/CompanionAnimationNamePrefixes.h"

#include <algorithm>
#include <functional>

namespace plumora {

namespace {

using Role = CompanionAnimationSemanticRole;
using NameFilter = std::function<bool(const QString& lowerCased)>;

bool endsLoopOrPhase2(const QString& name)
{
    return name.endsWith(QLatin1String("_loop")) || name.contains(QLatin1String("phase2"));
}

bool phase1OrStart(const QString& name)
{
    return name.contains(QLatin1String("phase1")) || name.contains(QLatin1String("start"));
}

bool phase3EndOrExit(const QString& name)
{
    return name.contains(QLatin1String("phase3")) || name.contains(QLatin1String("end")) ||
           name.contains(QLatin1String("exit"));
}

bool sleeping(const QString& name)
{
    return name.contains(QLatin1String("sleeping"));
}

// The first name in ascending order passing the strict filter, else the loose one.
std::optional<QString> firstFiltered(const std::vector<QString>& candidates, const NameFilter& strict,
                                     const NameFilter& loose)
{
    for (const NameFilter& filter : {strict, loose}) {
        std::vector<QString> passing;
        for (const QString& name : candidates)
            if (filter(name.toLower()))
                passing.push_back(name);
        if (!passing.empty())
            return *std::min_element(passing.begin(), passing.end());
    }
    return std::nullopt;
}

} // namespace

std::vector<QString> CompanionRestClips::canonicalRestCandidateAnimationNames(
    const std::vector<CompanionAnimationSemanticRole>& roles) const
{
    const auto& catalog = m_parts.resolution.companionAnimationSemantics();
    if (!catalog)
        return {};
    // The notch's own clips are framed for the notch; on the desktop they are left out, as the
    // role search leaves them out.
    const bool inNotch = m_parts.scene.activePlacement() == CompanionPlacement::notch;
    std::vector<QString> names;
    for (const QString& name : catalog->animationNamesMatchingAny(roles)) {
        if (std::find(names.begin(), names.end(), name) != names.end())
            continue;
        const auto nameRoles = catalog->roles(name);
        const QString lowerCased = name.toLower();
        if (std::find(nameRoles.begin(), nameRoles.end(), Role::legacy) != nameRoles.end() ||
            lowerCased.contains(QLatin1String("onboarding")) ||
            (!inNotch && lowerCased.contains(QLatin1String("notch"))))
            continue;
        names.push_back(name);
    }
    return names;
}

std::optional<QString> CompanionRestClips::canonicalSleepLoopAnimationName() const
{
    return firstFiltered(
        canonicalRestCandidateAnimationNames({Role::sleep}),
        [](const QString& name) { return sleeping(name) && endsLoopOrPhase2(name); }, endsLoopOrPhase2);
}

std::optional<QString> CompanionRestClips::canonicalSleepEntryAnimationName() const
{
    return firstFiltered(
        canonicalRestCandidateAnimationNames({Role::drowsy}),
        [](const QString& name) { return sleeping(name) && phase1OrStart(name); }, phase1OrStart);
}

std::optional<QString> CompanionRestClips::canonicalSleepExitAnimationName() const
{
    return firstFiltered(
        canonicalRestCandidateAnimationNames({Role::relaxExit, Role::wake}),
        [](const QString& name) { return sleeping(name) && phase3EndOrExit(name); }, phase3EndOrExit);
}

std::optional<QString> CompanionRestClips::firstExactRestCandidate(const std::vector<QString>& names) const
{
    using namespace CompanionAnimationNamePrefixes;
    const CompanionPack* pack = m_parts.scene.selectedPack();
    // Packs named after their own id carry none of the older names.
    if (usesCanonicalSpineSourceLane(pack))
        return std::nullopt;
    return m_parts.resolution.firstAvailableAnimation(
        names, {animationCategoryPrefixes(AnimationCategory::basicMovements, pack),
                animationCategoryPrefixes(AnimationCategory::interactions, pack),
                animationCategoryPrefixes(AnimationCategory::emotions, pack)});
}

std::optional<QString>
CompanionRestClips::roleGroupName(const CompanionAnimationSemanticRoleGroups& groups) const
{
    return m_parts.resolution.semanticAnimationName(groups);
}

std::optional<QString> CompanionRestClips::primarySleepExitAnimationName() const
{
    return firstExactRestCandidate({QStringLiteral("sleeping_A_phase3")});
}

CompanionAnimationPlayback CompanionRestClips::scheduledRestPlayback()
{
    auto name = canonicalSleepLoopAnimationName();
    if (!name)
        name = roleGroupName({{Role::sleep}, {Role::tired}, {Role::comfortable}, {Role::sit}, {Role::idle}});
    if (!name)
        name = firstExactRestCandidate({"sleeping_A_phase2_loop", "sleeping_B_phase2_loop", "sleeping_A_loop",
                                        "sleeping_A", "sleep_A", "sleep", "tired_A", "tired", "sit_idle"});
    if (!name)
        name = m_parts.playback.randomIdleAnimationName(nullptr, false);
    return CompanionAnimationPlayback{name, true, {}, {}, QStringLiteral("sleep")};
}

std::optional<CompanionAnimationPlayback>
CompanionRestClips::scheduledRestEntryPlayback(const std::optional<QString>& loopAnimationName) const
{
    auto name = canonicalSleepEntryAnimationName();
    if (!name)
        name = roleGroupName({{Role::drowsy}, {Role::tired}, {Role::relaxEnter}, {Role::sit}});
    if (!name)
        name = firstExactRestCandidate({"sleeping_A_phase1", "sleeping_B_phase1", "sleeping_A_start",
                                        "sleep_A_start", "fall_asleep", "fall_asleep_A", "tired_A", "tired",
                                        "sit_down"});
    if (!name || name == loopAnimationName)
        return std::nullopt;
    return CompanionAnimationPlayback{name, false, {}, {}, QStringLiteral("sleep")};
}

std::optional<CompanionAnimationPlayback>
CompanionRestClips::screensaverWakeStirPlayback(const std::optional<QString>& loopAnimationName,
                                                const std::optional<QString>& wakeAnimationName) const
{
    auto name = canonicalSleepExitAnimationName();
    if (!name)
        name = primarySleepExitAnimationName();
    if (!name)
        name = roleGroupName({{Role::relaxExit},
                              {Role::sit, Role::comfortable},
                              {Role::sit},
                              {Role::tired},
                              {Role::comfortable}});
    if (!name)
        name = firstExactRestCandidate({"sleeping_A_phase3", "sleeping_B_phase3", "sleeping_C_phase3",
                                        "tired_A", "tired", "sit_idle", "sit"});
    if (!name || name == loopAnimationName || name == wakeAnimationName)
        return std::nullopt;
    return CompanionAnimationPlayback{name, false, {}, {}, QStringLiteral("rest")};
}

CompanionAnimationPlayback CompanionRestClips::wakePlayback()
{
    const QString emote = QStringLiteral("wake");
    if (auto layered = m_parts.resolution.overlayResponsePlayback(
            {{Role::idle}}, CompanionOverlayMood::happy, {{Role::happy}}, {{Role::wave}, {Role::excitedArms}},
            {{Role::wake}, {Role::attentionUser, Role::smile}, {Role::blink, Role::happy}}, emote))
        return *layered;
    auto name = roleGroupName({{Role::wake},
                               {Role::attentionUser, Role::smile},
                               {Role::wave, Role::happy},
                               {Role::happy},
                               {Role::idle}});
    if (!name)
        name = m_parts.playback.randomIdleAnimationName(nullptr, false);
    return CompanionAnimationPlayback{name, false, {}, {}, emote};
}

} // namespace plumora
