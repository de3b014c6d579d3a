#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionNotchActivities.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCompanionKit/Semantics/CompanionNotchAnimationPolicy.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticAnimationResolver.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticChoice.h"

namespace plumora {

namespace {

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
