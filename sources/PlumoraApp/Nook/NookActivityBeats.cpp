#include "PlumoraApp/Nook/NookActivityBeats.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionNotchActivities.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Nook/NookActivityBeatRules.h"
#include "PlumoraApp/Nook/NookCompanionAnimationModel.h"
#include "PlumoraApp/Nook/NookPresentationModel.h"
#include "PlumoraApp/Nook/NookSurfaceVisibility.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/RandomChoice.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticChoice.h"
#include "PlumoraCompanionKit/Semantics/ReviewedBriskoDesktopActivityTables.h"

namespace plumora {

using namespace NookActivityBeatRules;

bool NookActivityBeats::nookActivityBeatEligible() const
{
    const CompanionPlacement placement = m_parts.scene.activePlacement();
    // A companion still on its way up is drawn but not yet seated.
    return shouldRenderActiveNookSurface(m_parts.settings.featureFlags().nooks, placement, std::nullopt) &&
           placement == CompanionPlacement::notch && !m_parts.presentation.nookEditingEnabled();
}

QCoro::Task<> NookActivityBeats::runNookActivityBeat(TaskContext context, PlumoraNookScene scene)
{
    while (true) {
        if (context.isCancelled()) {
            setOverride(std::nullopt, true);
            co_return;
        }
        if (!nookActivityBeatEligible()) {
            setOverride(std::nullopt, true);
            co_await wait(context, pollSeconds);
            continue;
        }
        if (m_parts.presentation.pendingNookEntryPlayback()) {
            co_await playNookEntryBeat(context, scene);
            m_parts.presentation.setPendingNookEntryPlayback(false);
            if (context.isCancelled() || !nookActivityBeatEligible())
                continue;
        }
        const std::vector<NotchActivityResolved> candidates = nookActivityCandidates();
        if (const auto chosen = uniformChoiceIndex(candidates.size(), m_parts.random)) {
            co_await playNookActivity(context, candidates[*chosen]);
            continue;
        }
        setOverride(std::nullopt, true);
        co_await wait(context, uniformClosed(m_parts.random, holdLowSeconds, holdHighSeconds));
    }
}

std::vector<NotchActivityResolved> NookActivityBeats::nookActivityCandidates()
{
    NotchActivityPlan plan = m_parts.notch.currentNotchActivityPlan();
    if (!plan.activities.empty())
        return std::move(plan.activities);
    const auto desktopScene = m_parts.scene.companionScene();
    if (!desktopScene || desktopScene->runtimeAnimationNames().isEmpty())
        return {};
    const CompanionPack* pack = m_parts.scene.selectedPack();
    const std::optional<QString> packID = pack ? std::optional<QString>(pack->id()) : std::nullopt;
    std::vector<NotchActivityResolved> activities;
    for (const auto& descriptor : ReviewedBriskoDesktopActivities::reviewedBriskoDesktopActivityDescriptors(
             packID, CompanionContextCategory::unknown, m_parts.chat.companionName()))
        if (auto activity = nookActivity(descriptor, m_parts.random))
            activities.push_back(std::move(*activity));
    return activities;
}

QCoro::Task<> NookActivityBeats::playNookEntryBeat(TaskContext context, PlumoraNookScene scene)
{
    const std::optional<QString> entry = NookCompanionAnimation::nookEntryAnimationName(
        scene, currentNookAnimationFacts(m_parts.scene, m_parts.resolution, m_parts.presentation));
    if (!entry)
        co_return;
    setOverride(entry, false);
    journal(QStringLiteral("nook_entry_beat_played"), *entry);
    co_await wait(context, clipWaitSeconds(sceneDuration(*entry), entryWait));
}

QCoro::Task<> NookActivityBeats::playNookActivity(TaskContext context, NotchActivityResolved activity)
{
    journal(QStringLiteral("nook_activity_started"), activity.loop);
    const auto stopped = [&] { return context.isCancelled() || !nookActivityBeatEligible(); };

    if (activity.enter && nookSafeAnimationName(*activity.enter)) {
        setOverride(activity.enter, false);
        co_await wait(context, clipWaitSeconds(sceneDuration(*activity.enter), enterWait));
        if (stopped())
            co_return;
    }

    std::vector<QString> variants;
    for (const QString& variant : activity.variants)
        if (nookSafeAnimationName(variant))
            variants.push_back(variant);

    double budget = activityBudgetSeconds;
    while (!context.isCancelled() && nookActivityBeatEligible() && budget > 0) {
        // The loop clip is not checked here: one the nook may not show gives way to the base
        // animation in the name resolution.
        setOverride(activity.loop, true);
        const double hold = std::min(uniformClosed(m_parts.random, holdLowSeconds, holdHighSeconds), budget);
        co_await wait(context, hold);
        if (stopped())
            co_return;
        budget -= hold;
        if (budget <= 0 || uniformClosed(m_parts.random, 0, 1) > variationChance)
            continue;
        const auto variant = weightedChoice(variants, nookVariantWeight, m_parts.random);
        if (!variant)
            continue;
        setOverride(variant, false);
        const double variation = clipWaitSeconds(sceneDuration(*variant), variationWait);
        co_await wait(context, variation);
        if (!context.isCancelled())
            budget -= variation;
    }

    if (stopped())
        co_return;
    if (activity.exit && nookSafeAnimationName(*activity.exit)) {
        setOverride(activity.exit, false);
        co_await wait(context, clipWaitSeconds(sceneDuration(*activity.exit), exitWait));
    }
}

QCoro::Task<> NookActivityBeats::wait(TaskContext context, double seconds)
{
    // The cancellation is looked at after every wait, so the wait itself only ends early.
    co_await context.sleepTolerant(plumora::seconds(seconds));
}

std::optional<double> NookActivityBeats::sceneDuration(const QString& clip) const
{
    const auto desktopScene = m_parts.scene.companionScene();
    if (!desktopScene)
        return std::nullopt;
    return desktopScene->duration(clip);
}

std::optional<QString> NookActivityBeats::nookSafeAnimationName(const QString& clip) const
{
    return NookCompanionAnimation::nookSafeAnimationName(
        clip, currentNookAnimationFacts(m_parts.scene, m_parts.resolution, m_parts.presentation));
}

void NookActivityBeats::setOverride(const std::optional<QString>& clip, bool loops)
{
    m_parts.presentation.setNookActiveAnimationOverride(
        clip ? std::optional(NookCompanionAnimationOverride{*clip, loops}) : std::nullopt);
}

void NookActivityBeats::journal(const QString& message, const QString& clip) const
{
    if (m_parts.diagnostics)
        m_parts.diagnostics->recordLocalOnly(PlumoraDiagnosticsLogLevel::info, QStringLiteral("nook"),
                                             message,
                                             DiagnosticsMetadata{{QStringLiteral("animation"), clip}});
}

} // namespace plumora
