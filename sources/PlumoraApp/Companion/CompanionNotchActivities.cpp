#include "PlumoraApp/Companion/CompanionNotchActivities.h"

#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCompanionKit/Semantics/CompanionAnimationSemanticAnalyzer.h"
#include "PlumoraCompanionKit/Semantics/CompanionNotchAnimationPolicy.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticAnimationResolver.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticChoice.h"

#include <cmath>

namespace plumora {

namespace {

const QString notchActivityEmote = QStringLiteral("notch-activity");

bool isUnderLegacyFolder(const QString& name)
{
    const auto segments = name.split(u'/', Qt::SkipEmptyParts);
    for (qsizetype index = 0; index + 1 < segments.size(); ++index)
        if (CompanionAnimationSemanticAnalyzer::isLegacyNamespaceSegment(segments[index]))
            return true;
    return false;
}

template <typename Predicate> std::optional<QString> firstWhere(const QStringList& names, Predicate predicate)
{
    for (const QString& name : names)
        if (predicate(name))
            return name;
    return std::nullopt;
}

std::optional<NotchActivityResolved> resolvedActivity(NotchActivityKind kind, const QStringList& candidates)
{
    const QString token = QStringLiteral("notch_") + rawValue(kind);
    QStringList names;
    for (const QString& name : candidates)
        if (name.contains(token))
            names.push_back(name);
    if (names.isEmpty())
        return std::nullopt;
    auto loop = firstWhere(names, [](const QString& n) { return n.endsWith(u"phase2_loop"); });
    if (!loop)
        loop = firstWhere(names, [](const QString& n) { return n.contains(u"phase2_loop"); });
    if (!loop)
        return std::nullopt;
    NotchActivityResolved resolved{kind,
                                   firstWhere(names, [](const QString& n) { return n.contains(u"phase1"); }),
                                   *loop,
                                   {},
                                   firstWhere(names, [](const QString& n) { return n.contains(u"phase3"); })};
    for (const QString& name : names)
        if (name.contains(u"phase2_") && name != *loop && !name.endsWith(u"phase2_loop"))
            resolved.variants.push_back(name);
    return resolved;
}

using Role = CompanionAnimationSemanticRole;

CompanionNotchPresenceBucket bucketOf(NotchPresenceState state)
{
    switch (state) {
    case NotchPresenceState::crown:
        return CompanionNotchPresenceBucket::crown;
    case NotchPresenceState::peek:
        return CompanionNotchPresenceBucket::peek;
    case NotchPresenceState::speaking:
        return CompanionNotchPresenceBucket::speaking;
    }
    return CompanionNotchPresenceBucket::crown;
}

const CompanionAnimationSemanticRoleGroups& notchIdleSemanticGroups()
{
    static const CompanionAnimationSemanticRoleGroups groups{
        {Role::blink}, {Role::attentionUser}, {Role::comfortable}, {Role::neutral}, {Role::idle}};
    return groups;
}

const CompanionAnimationSemanticRoleGroups& notchPeekGroups()
{
    static const CompanionAnimationSemanticRoleGroups groups{{Role::attentionUser, Role::blink},
                                                             {Role::attentionUser, Role::headTilt},
                                                             {Role::comfortable, Role::blink},
                                                             {Role::lookLeft},
                                                             {Role::lookRight},
                                                             {Role::curious},
                                                             {Role::comfortable},
                                                             {Role::idle}};
    return groups;
}

const CompanionAnimationSemanticRoleGroups& notchSpeakingGroups()
{
    static const CompanionAnimationSemanticRoleGroups groups{{Role::attentionUser, Role::blink},
                                                             {Role::attentionUser, Role::headTilt},
                                                             {Role::comfortable, Role::blink},
                                                             {Role::aiTexting},
                                                             {Role::aiThinking},
                                                             {Role::curious},
                                                             {Role::comfortable},
                                                             {Role::idle}};
    return groups;
}

} // namespace

CompanionNotchActivities::CompanionNotchActivities(CompanionAnimationServices services, QObject* parent)
    : QObject(parent), m_services(services)
{
}

NotchActivityPlan CompanionNotchActivities::resolveNotchActivityPlan(const QStringList& names)
{
    QStringList candidates;
    for (const QString& name : names)
        if (!isUnderLegacyFolder(name))
            candidates.push_back(name);
    if (candidates.isEmpty())
        return NotchActivityPlan::empty();

    NotchActivityPlan plan;
    plan.jumpToCouch = firstWhere(
        candidates, [](const QString& n) { return n.contains(u"notch_jumping") && n.contains(u"couch"); });
    QStringList sitting;
    for (const QString& name : candidates)
        if (name.contains(u"notch_sitting"))
            sitting.push_back(name);
    if (auto loop = firstWhere(sitting, [](const QString& n) { return n.contains(u"loop"); })) {
        plan.sittingLoop = loop;
        for (const QString& name : sitting)
            if (name.contains(u"phase2_") && !name.contains(u"loop"))
                plan.sittingVariants.push_back(name);
    } else {
        plan.sittingLoop = firstWhere(candidates, [](const QString& n) {
            return n.contains(u"sitting") && n.contains(u"phase2") && n.contains(u"loop") &&
                   !n.contains(u"notch");
        });
    }
    for (NotchActivityKind kind : allCases<NotchActivityKind>)
        if (auto activity = resolvedActivity(kind, candidates))
            plan.activities.push_back(std::move(*activity));
    return plan;
}

NotchActivityPlan CompanionNotchActivities::currentNotchActivityPlan()
{
    const auto* pack = m_services.selectedPack();
    const auto packID = pack ? std::optional(pack->id()) : std::nullopt;
    if (m_planCache && m_planCachePackID == packID)
        return *m_planCache;
    const auto scene = m_services.scene.companionScene();
    const QStringList names = scene ? scene->runtimeAnimationNames() : QStringList();
    if (names.isEmpty())
        return NotchActivityPlan::empty();
    m_planCache = resolveNotchActivityPlan(names);
    m_planCachePackID = packID;
    return *m_planCache;
}

void CompanionNotchActivities::resetNotchActivity()
{
    m_phase = NotchActivityPhase::inactive();
    m_currentLoop.reset();
}

void CompanionNotchActivities::clearNotchActivityPlanCache()
{
    m_planCache.reset();
    m_planCachePackID.reset();
    resetNotchActivity();
}

void CompanionNotchActivities::applyOneShot(const QString& name, const std::optional<QString>& settlingInto)
{
    CompanionAnimationPlayback playback{name, false, {}, {}, notchActivityEmote};
    if (settlingInto)
        playback.queuedAnimations.push_back(NativeSpineQueuedAnimation{*settlingInto, true, 0});
    m_services.apply(playback, true);
}

void CompanionNotchActivities::applyLoop(const QString& name)
{
    m_services.apply(CompanionAnimationPlayback{name, true, {}, {}, notchActivityEmote}, true);
}

double CompanionNotchActivities::clampedDuration(const QString& name, double low, double high,
                                                 double fallback) const
{
    const auto duration = m_services.sceneDuration(name);
    return duration ? std::clamp(*duration, low, high) : fallback;
}

int CompanionNotchActivities::notchActivityLoopCount(const NotchActivityResolved& activity) const
{
    const double duration = clampedDuration(activity.loop, 0.6, 8.0, 1.6);
    return std::max(1, int(std::ceil(60.0 / duration)));
}

const NotchActivityResolved*
CompanionNotchActivities::nextNotchSittingChoice(const std::vector<NotchActivityResolved>& activities) const
{
    if (activities.empty())
        return nullptr;
    double draw = m_services.random.uniform(0, double(activities.size()) + 0.7);
    for (const auto& activity : activities) {
        if (draw < 1)
            return &activity;
        draw -= 1;
    }
    return nullptr;
}

NotchActivityStep CompanionNotchActivities::sittingStep(const NotchActivityPlan& plan)
{
    const QString& loop = *plan.sittingLoop;
    double hold = 0;
    std::optional<QString> variant;
    if (const auto index = uniformChoiceIndex(plan.sittingVariants.size(), m_services.random))
        if (m_services.random.nextUnit() < 0.35)
            variant = plan.sittingVariants[*index];
    if (variant) {
        applyOneShot(*variant, loop);
        const auto duration = m_services.sceneDuration(*variant);
        hold = !duration ? 4.0 : *duration > 9 ? 10.0 : std::max(*duration, 2.5) + 1;
    } else {
        applyLoop(loop);
        hold = m_services.uniformClosed(2.5, 5.0);
    }
    m_currentLoop = loop;
    if (const auto* chosen = nextNotchSittingChoice(plan.activities)) {
        m_variantThreshold = 3 + int(m_services.random.uniformInt(0, 2));
        m_loopBudget = notchActivityLoopCount(*chosen);
        m_phase = NotchActivityPhase::activityEnter(chosen->kind);
    }
    return NotchActivityStep{hold, true};
}

std::optional<NotchActivityStep> CompanionNotchActivities::advanceNotchActivityStep()
{
    const NotchActivityPlan plan = currentNotchActivityPlan();
    if (!plan.sittingLoop || plan.activities.empty())
        return std::nullopt;
    using Case = NotchActivityPhase::Case;
    // Phases without their clips fall through to the next phase within the same call; every
    // pass either plays something or moves closer to sitting, which always plays.
    for (;;) {
        const NotchActivityPhase phase = m_phase;
        const NotchActivityResolved* activity = phase.kind ? plan.activity(*phase.kind) : nullptr;
        switch (phase.phase) {
        case Case::inactive:
        case Case::jumpToCouch:
            if (!plan.jumpToCouch) {
                m_phase = NotchActivityPhase::sitting();
                continue;
            }
            applyOneShot(*plan.jumpToCouch, plan.sittingLoop);
            m_currentLoop = plan.sittingLoop;
            m_phase = NotchActivityPhase::sitting();
            return NotchActivityStep{clampedDuration(*plan.jumpToCouch, 0.4, 4.0, 1.2), false};
        case Case::sitting:
            return sittingStep(plan);
        case Case::activityEnter:
            if (!activity) {
                m_phase = NotchActivityPhase::sitting();
                continue;
            }
            m_phase = NotchActivityPhase::activityLoop(activity->kind, 0, 0);
            if (!activity->enter)
                continue;
            applyOneShot(*activity->enter, activity->loop);
            m_currentLoop = activity->loop;
            return NotchActivityStep{clampedDuration(*activity->enter, 0.4, 4.0, 1.0), false};
        case Case::activityLoop: {
            if (!activity) {
                m_phase = NotchActivityPhase::sitting();
                continue;
            }
            applyLoop(activity->loop);
            m_currentLoop = activity->loop;
            const int i = phase.loopIndex;
            const int s = phase.sinceVariant;
            if (i + 1 >= m_loopBudget)
                m_phase = NotchActivityPhase::activityExit(activity->kind);
            else if (s + 1 >= m_variantThreshold && !activity->variants.empty())
                m_phase = NotchActivityPhase::activityVariant(activity->kind, i + 1);
            else
                m_phase = NotchActivityPhase::activityLoop(activity->kind, i + 1, s + 1);
            return NotchActivityStep{clampedDuration(activity->loop, 0.6, 8.0, 1.6), false};
        }
        case Case::activityVariant: {
            if (!activity || activity->variants.empty()) {
                // Without the activity the loop phase sends the figure back to sitting.
                m_phase = NotchActivityPhase::activityLoop(*phase.kind, phase.loopIndex, 0);
                continue;
            }
            const auto index = uniformChoiceIndex(activity->variants.size(), m_services.random);
            const QString& variant = activity->variants[*index];
            applyOneShot(variant, activity->loop);
            m_currentLoop = activity->loop;
            m_phase = NotchActivityPhase::activityLoop(activity->kind, phase.loopIndex, 0);
            return NotchActivityStep{clampedDuration(variant, 0.4, 5.0, 1.2), false};
        }
        case Case::activityExit:
            if (!activity || !activity->exit) {
                m_phase = NotchActivityPhase::sitting();
                continue;
            }
            applyOneShot(*activity->exit, plan.sittingLoop);
            m_currentLoop = plan.sittingLoop;
            m_phase = NotchActivityPhase::sitting();
            return NotchActivityStep{clampedDuration(*activity->exit, 0.4, 4.0, 1.0), false};
        }
    }
}

std::optional<QString>
CompanionNotchActivities::firstAvailablePreferredNotchAnimationName(const std::vector<QString>& names) const
{
    const auto* pack = m_services.selectedPack();
    const auto packID = pack ? std::optional(pack->id()) : std::nullopt;
    std::vector<QString> available;
    for (const QString& name : names)
        if (CompanionNotchAnimationPolicy::isSafe(name, packID) &&
            m_services.resolution.currentPackContainsAnimation(name))
            available.push_back(name);
    // Random rather than first, so a pack's notch list shows all of its clips over time.
    const auto index = uniformChoiceIndex(available.size(), m_services.random);
    return index ? std::optional(available[*index]) : std::nullopt;
}

std::optional<QString> CompanionNotchActivities::preferredNotchAnimationName(NotchPresenceState state) const
{
    // A queued reminder holds the companion at rest (a manual break or the screensaver).
    const bool resting = m_services.scene.state().queuedReminder.has_value();
    return firstAvailablePreferredNotchAnimationName(
        orderedUnique(CompanionNotchAnimationPolicy::preferredAnimationNames(m_services.selectedPack(),
                                                                             bucketOf(state), resting)));
}

std::optional<QString> CompanionNotchActivities::notchIdleAnimationName() const
{
    const auto* pack = m_services.selectedPack();
    if (m_currentLoop && m_services.resolution.currentPackContainsAnimation(*m_currentLoop))
        return m_currentLoop;
    if (auto name = preferredNotchAnimationName(NotchPresenceState::crown))
        return name;
    if (auto name = firstAvailablePreferredNotchAnimationName(
            CompanionNotchAnimationPolicy::idleAnimationNames(pack)))
        return name;
    if (auto name = m_services.resolution.semanticAnimationName(
            notchIdleSemanticGroups(),
            CompanionNotchAnimationPolicy::candidateAnimationNames(pack, m_services.catalog())))
        return name;
    return CompanionSemanticResolution::runtimeAnimationName(QStringLiteral("idle"), pack);
}

CompanionAnimationPlayback CompanionNotchActivities::notchPresencePlayback(NotchPresenceState state) const
{
    const auto* pack = m_services.selectedPack();
    const auto semanticPick = [&](const CompanionAnimationSemanticRoleGroups& groups) {
        return m_services.resolution.semanticAnimationName(
            groups, CompanionNotchAnimationPolicy::candidateAnimationNames(pack, m_services.catalog()));
    };
    std::optional<QString> name;
    QString emote;
    switch (state) {
    case NotchPresenceState::crown:
        name = notchIdleAnimationName();
        emote = QStringLiteral("notch-idle");
        break;
    case NotchPresenceState::peek:
        name = preferredNotchAnimationName(state);
        if (!name)
            name = semanticPick(notchPeekGroups());
        if (!name)
            name = notchIdleAnimationName();
        emote = QStringLiteral("notch-peek");
        break;
    case NotchPresenceState::speaking:
        name = preferredNotchAnimationName(state);
        if (!name)
            name = semanticPick(notchSpeakingGroups());
        if (!name)
            name = notchIdleAnimationName();
        emote = QStringLiteral("notch-speak");
        break;
    }
    return CompanionAnimationPlayback{name, true, {}, {}, emote};
}

} // namespace plumora
