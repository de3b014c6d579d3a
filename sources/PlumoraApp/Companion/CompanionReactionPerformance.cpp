#include "PlumoraApp/Companion/CompanionReactionPerformance.h"

#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionConversationBeats.h"
#include "PlumoraApp/Companion/CompanionDesktopActivityQueries.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionReactionPlaybacks.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticAnimationResolver.h"

#include <algorithm>
#include <cmath>

namespace plumora {

namespace {

// The reaction's whole-figure groups; an expression clip is a face, not a body.
CompanionAnimationSemanticRoleGroups bodyGroups(const CompanionReactionDefinition& definition)
{
    CompanionAnimationSemanticRoleGroups groups;
    for (const CompanionAnimationSemanticRoleGroup& group : definition.directRoleGroups)
        if (std::ranges::find(group, CompanionAnimationSemanticRole::expression) == group.end())
            groups.push_back(group);
    return groups;
}

} // namespace

CompanionReactionPerformance::CompanionReactionPerformance(Parts parts)
    : m_services(parts.services), m_reactions(parts.reactions), m_activities(parts.activities),
      m_conversation(parts.conversation)
{
}

std::optional<double> CompanionReactionPerformance::holdSeconds(std::optional<double> oneShotDuration,
                                                                bool loops, bool hasOverlayTracks)
{
    if (!oneShotDuration)
        return hasOverlayTracks ? std::optional(2.2) : std::nullopt;
    if (*oneShotDuration > 8)
        return loops ? 8.2 : 8.35;
    return std::max(*oneShotDuration + (loops ? 0.2 : 0.35), 2.2);
}

CompanionAnimationPlayback CompanionReactionPerformance::playback(CompanionReactionIntent intent) const
{
    const CompanionReactionDefinition& definition = CompanionReactionCatalog::definition(intent);
    const std::optional<QString> name = m_services.resolution.fullBodySemanticAnimationName(
        bodyGroups(definition), std::nullopt,
        CompanionSemanticRoleSets::performReactionExcludedSemanticRoles());
    if (name && !m_services.resolution.isSleepFamilyAnimationName(*name))
        return CompanionAnimationPlayback{name, false, {}, {}, definition.emote};
    if (std::optional<CompanionAnimationPlayback> preferred = m_reactions.preferredReactionPlayback(intent))
        return *preferred;
    return m_reactions.genericReactPlayback(definition.emote);
}

bool CompanionReactionPerformance::figureIsBusy() const
{
    const CompanionDesktopFigure& figure = m_services.neighbours.figure;
    if (!figure.isPresent() || figure.activePerchPlatformID())
        return true;
    if (m_conversation.conversationBaseIsExternallyOwned())
        return true;
    const std::optional<ReviewedBriskoDesktopActivityDescriptor> activity =
        m_activities.currentDesktopPhasedActivityDescriptor();
    return (activity && activity->phase3) || m_activities.currentDesktopSitStandUpAnimationName() ||
           m_activities.currentDesktopBaseIsPhasedActivityWindDown();
}

void CompanionReactionPerformance::perform(CompanionReactionIntent intent)
{
    const CompanionAnimationPlayback chosen = playback(intent);
    m_services.scene.updateState([&](CompanionRuntimeState& state) { state.lastEmote = chosen.emote; });
    if (!chosen.animationName || figureIsBusy())
        return;

    m_services.apply(chosen, true);
    const std::optional<double> hold = holdSeconds(m_services.playback.oneShotPlaybackDuration(chosen),
                                                   chosen.loops, !chosen.overlayTracks.empty());
    if (hold) {
        CompanionDesktopFigure& figure = m_services.neighbours.figure;
        const QDateTime until = m_services.clock.now().addMSecs(qint64(std::llround(*hold * 1000)));
        figure.setResponseAnimationExpiresAt(until);
        const std::optional<QDateTime> held = figure.interactionHoldUntil();
        figure.setInteractionHoldUntil(held && *held > until ? *held : until);
    }
    m_conversation.refreshConversationCompositeForBaseChangeIfActive();
}

} // namespace plumora
