#include "PlumoraApp/Companion/CompanionDesktopActivityQueries.h"

#include "PlumoraCompanionKit/Semantics/CompanionCurrentDesktopActivity.h"

namespace plumora {

CompanionDesktopActivityQueries::CompanionDesktopActivityQueries(CompanionAnimationServices services,
                                                                 QObject* parent)
    : QObject(parent), m_services(services)
{
}

bool CompanionDesktopActivityQueries::isPerched() const
{
    return m_services.neighbours.figure.activePerchPlatformID().has_value();
}

std::optional<ReviewedBriskoDesktopActivityDescriptor>
CompanionDesktopActivityQueries::currentDesktopPhasedActivityDescriptor() const
{
    return CompanionCurrentDesktopActivity::currentDesktopPhasedActivityDescriptor(
        m_services.desktopBaseState());
}

std::optional<QString> CompanionDesktopActivityQueries::currentDesktopSettledSitLoopAnimationName() const
{
    return CompanionCurrentDesktopActivity::currentDesktopSettledSitLoopAnimationName(
        m_services.desktopBaseState());
}

std::optional<QString> CompanionDesktopActivityQueries::currentDesktopSitStandUpAnimationName() const
{
    return CompanionCurrentDesktopActivity::currentDesktopSitStandUpAnimationName(
        m_services.desktopBaseState(), isPerched());
}

bool CompanionDesktopActivityQueries::currentDesktopBaseIsPhasedActivityWindDown() const
{
    return CompanionCurrentDesktopActivity::currentDesktopBaseIsPhasedActivityWindDown(
        m_services.desktopBaseState());
}

bool CompanionDesktopActivityQueries::desktopActivityWindsDownForConversationReply(
    const ReviewedBriskoDesktopActivityDescriptor& descriptor) const
{
    return CompanionCurrentDesktopActivity::desktopActivityWindsDownForConversationReply(
        descriptor, m_services.catalog());
}

bool CompanionDesktopActivityQueries::currentActivityWindsDownForConversationReply() const
{
    const auto activity = currentDesktopPhasedActivityDescriptor();
    return activity && desktopActivityWindsDownForConversationReply(*activity);
}

std::optional<QString> CompanionDesktopActivityQueries::companionCurrentActivityPromptLine() const
{
    return CompanionCurrentDesktopActivity::companionCurrentActivityPromptLine(m_services.desktopBaseState());
}

void CompanionDesktopActivityQueries::settleDesktopPoseAfterStagedLine()
{
    const bool creatorActivity = m_services.neighbours.autonomy.creatorActivitySequenceID().has_value();
    const auto pose = CompanionCurrentDesktopActivity::poseAfterStagedLine(m_services.desktopBaseState(),
                                                                           isPerched(), creatorActivity);
    switch (pose.action) {
    case CompanionPoseAfterStagedLine::Action::keep:
        return;
    case CompanionPoseAfterStagedLine::Action::holdSitLoop:
        m_services.apply(
            CompanionAnimationPlayback{pose.sitLoopAnimationName, true, {}, {}, QStringLiteral("rest")},
            false);
        return;
    case CompanionPoseAfterStagedLine::Action::restoreIdle:
        m_services.neighbours.figure.restoreDesktopIdlePose(false, false);
        return;
    }
}

} // namespace plumora
