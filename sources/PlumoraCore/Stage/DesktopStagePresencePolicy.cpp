#include "PlumoraCore/Stage/DesktopStagePresencePolicy.h"

namespace plumora::DesktopStagePresencePolicy {

std::optional<DesktopOffstageReason> offstageReason(const Context& context)
{
    if (!context.isDesktopPlacement)
        return DesktopOffstageReason::notchPlacement;
    if (!context.hasSelectedPack)
        return DesktopOffstageReason::noCompanion;
    if (context.onboardingOwnsStage)
        return DesktopOffstageReason::onboarding;
    if (context.isOverlaySuppressed)
        return DesktopOffstageReason::suppressed;
    if (context.hasPlacementTransition)
        return DesktopOffstageReason::placementTransition;
    if (context.hasCompanionSwapTask)
        return DesktopOffstageReason::companionSwap;
    if (context.hasCrossDisplayTransit)
        return DesktopOffstageReason::crossDisplayTransit;
    if (!context.hasCompanionScene)
        return DesktopOffstageReason::sceneLoading;
    return std::nullopt;
}

DesktopStagePresence presence(std::optional<DesktopOffstageReason> reason, double currentProgress)
{
    if (reason)
        return DesktopStagePresence::offstage(*reason);
    if (currentProgress >= 0 && currentProgress <= 1)
        return DesktopStagePresence::onstage();
    return DesktopStagePresence::entering();
}

} // namespace plumora::DesktopStagePresencePolicy
