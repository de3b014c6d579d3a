#include "PlumoraCore/Stage/BrowserAwarenessSuppressionTrack.h"

#include "PlumoraCore/Stage/NotchShoulderMotionPolicy.h"

namespace plumora {

const NotchCompanionFraming& browserAwarenessMonkeyFraming()
{
    static const NotchCompanionFraming framing = [] {
        NotchCompanionFraming result;
        result.figureSize = QSizeF(176, 194);
        result.verticalOffset = 16;
        result.peekRevealHeightScale = 1.05;
        result.speakingRevealHeightScale = 1.09;
        result.maskWidthScale = 0.98;
        result.hiddenDropScale = 0.98;
        result.motionProfile = NotchCompanionMotionProfile::builtIn();
        result.notchAnimationTimeScale = 0.55;
        return result;
    }();
    return framing;
}

double BrowserAwarenessSuppressionTrackState::retreatSeconds()
{
    return browserAwarenessMonkeyFraming().motionProfile.peek.revealLength();
}

std::optional<NotchShoulderMotion> BrowserAwarenessSuppressionTrackState::motion(const QDateTime& at) const
{
    const NotchCompanionShoulderPathProfile& path = browserAwarenessMonkeyFraming().motionProfile.peek;
    if (!retreatStartedAt) {
        const double t = static_cast<double>(visibleStartedAt.msecsTo(at)) / 1000.0;
        return NotchShoulderMotionPolicy::reveal(shoulder, path, t);
    }
    const double length = path.revealLength();
    const double e = static_cast<double>(retreatStartedAt->msecsTo(at)) / 1000.0;
    if (e >= 0 && e >= length)
        return std::nullopt;
    if (e < 0 && length <= 0)
        return std::nullopt;
    const double remaining = e >= 0 ? length - e : length;
    return NotchShoulderMotionPolicy::reveal(shoulder, path, remaining);
}

CompanionPlacementTransition BrowserAwarenessSuppressionTrackState::placementTransition() const
{
    if (retreatStartedAt)
        return {CompanionPlacementTransitionDirection::fromNotch, *retreatStartedAt, retreatSeconds()};
    return {CompanionPlacementTransitionDirection::toNotch, visibleStartedAt, arrivalSeconds};
}

} // namespace plumora
