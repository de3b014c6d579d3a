#include "PlumoraApp/Desktop/Stage/NotchStageFacts.h"

#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraPlatformKit/Screens/ScreenGeometry.h"

#include <algorithm>

namespace plumora {

namespace PlumoraNotchLayout {

PlumoraNotchLayoutMetrics resolve(double overlayWidth, const std::optional<ScreenInfo>& overlayScreen)
{
    if (!overlayScreen) {
        const QSizeF builtIn(PlumoraNotchLayoutMetrics::defaultNotchWidth,
                             PlumoraNotchLayoutMetrics::defaultNotchHeight);
        return PlumoraNotchLayoutMetrics::resolve(overlayWidth, builtIn, false, builtIn);
    }
    const ScreenInfo& screen = *overlayScreen;
    const QSizeF notchSize = ScreenGeometry::notchRect(screen).size();
    if (!screen.auxiliaryTopLeftArea || !screen.auxiliaryTopRightArea)
        return PlumoraNotchLayoutMetrics::resolve(overlayWidth, notchSize, false, notchSize);
    const double width = std::max(80.0, screen.frame.width() - screen.auxiliaryTopLeftArea->width() -
                                            screen.auxiliaryTopRightArea->width());
    // The top panel's height is the inset from the frame's top to the visible frame's top.
    const double height =
        std::max(24.0, std::max(screen.safeAreaTopInset, screen.visibleFrame.top() - screen.frame.top()));
    return PlumoraNotchLayoutMetrics::resolve(overlayWidth, notchSize, true, QSizeF(width, height));
}

} // namespace PlumoraNotchLayout

namespace NotchCompanionFramingPolicy {

NotchCompanionFraming framing(const CompanionPack* pack)
{
    if (!pack)
        return framing(std::optional<QString>());
    NotchCompanionFraming result = framing(std::optional<QString>(pack->manifest().id));
    const auto& manifestFraming = pack->manifest().framing;
    if (!manifestFraming || !manifestFraming->notch)
        return result;
    const CompanionNotchFramingManifest& notch = *manifestFraming->notch;
    if (notch.figureSize)
        result.figureSize = QSizeF(notch.figureSize->x, notch.figureSize->y);
    result.verticalOffset = notch.verticalOffset.value_or(result.verticalOffset);
    result.peekRevealHeightScale = notch.peekRevealHeightScale.value_or(result.peekRevealHeightScale);
    result.speakingRevealHeightScale =
        notch.speakingRevealHeightScale.value_or(result.speakingRevealHeightScale);
    result.maskWidthScale = notch.maskWidthScale.value_or(result.maskWidthScale);
    result.hiddenDropScale = notch.hiddenDropScale.value_or(result.hiddenDropScale);
    result.notchAnimationTimeScale = notch.notchAnimationTimeScale.value_or(result.notchAnimationTimeScale);
    if (notch.motionProfile)
        result.motionProfile = NotchCompanionMotionProfile::builtIn();
    return result;
}

} // namespace NotchCompanionFramingPolicy

} // namespace plumora
