#include "PlumoraCore/Stage/DesktopCompanionDrag.h"

#include "PlumoraCore/Stage/DesktopStageMath.h"

#include <cmath>

namespace plumora {

bool DesktopCompanionDragStartPolicy::canBeginDrag(CompanionPlacement activePlacement)
{
    return activePlacement == CompanionPlacement::desktop;
}

DesktopCompanionReleaseAssessment
DesktopCompanionReleaseAssessment::resolve(const DesktopCompanionDragState& dragState, double currentLift,
                                           const QSizeF& stageSize, const QSizeF& avatarSize)
{
    const double dx = dragState.velocity.x();
    const double dy = dragState.velocity.y();
    DesktopCompanionReleaseAssessment result;
    result.progressVelocity = dx / DesktopStageMath::availableWidth(stageSize, avatarSize);
    result.releaseVerticalVelocity = -dy;
    result.upwardVelocity = dy < 0 ? -dy : 0;
    result.downwardVelocity = dy > 0 ? dy : 0;
    result.shouldThrow =
        std::abs(dx) > horizontalThrowThreshold || result.upwardVelocity > upwardThrowThreshold;
    result.shouldSimulateFlight = currentLift > airborneLiftThreshold || result.shouldThrow;
    result.hardLanding = result.downwardVelocity > hardLandingDownwardVelocityThreshold;
    result.minimumThrowVerticalVelocity = result.upwardVelocity > upwardThrowThreshold ? 110 : 48;
    return result;
}

double DesktopCompanionEdgeReleasePolicy::adjustedProgressVelocity(
    double progressVelocity, double currentProgress, std::optional<DesktopCompanionFacing> recentEdgePressure,
    const QDateTime& recentEdgePressureAt, const QDateTime& now)
{
    if (!recentEdgePressure)
        return progressVelocity;
    const double elapsed = double(recentEdgePressureAt.msecsTo(now)) / 1000.0;
    if (elapsed > pressureWindowSeconds)
        return progressVelocity;
    switch (*recentEdgePressure) {
    case DesktopCompanionFacing::right:
        if (currentProgress >= rightEdgeProgress && progressVelocity < 0)
            return 0;
        return progressVelocity;
    case DesktopCompanionFacing::left:
        if (currentProgress <= leftEdgeProgress && progressVelocity > 0)
            return 0;
        return progressVelocity;
    }
    return progressVelocity;
}

} // namespace plumora
