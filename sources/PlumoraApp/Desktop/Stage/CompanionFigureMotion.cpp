#include "PlumoraApp/Desktop/Stage/CompanionFigureMotion.h"

#include <algorithm>
#include <cmath>

namespace plumora {

CompanionMotionProfile CompanionMotionProfile::suspended()
{
    return {0.2, 1.2, 0.3, 1.0, 0.005, 1.2};
}

CompanionMotionProfile CompanionMotionProfile::walking()
{
    return {2.8, 4.1, 1.8, 3.2, 0.02, 4.0};
}

CompanionMotionProfile CompanionMotionProfile::idle()
{
    return {1.6, 2.0, 1.1, 1.8, 0.014, 2.2};
}

CompanionMotionProfile CompanionMotionProfile::forAvatar(bool isWalking, bool isSuspended)
{
    if (isSuspended)
        return suspended();
    return isWalking ? walking() : idle();
}

namespace CompanionFigureMotion {

CompanionFigurePicture picture(bool hasScene, bool allowsMissingSceneFallback, bool hasPreview)
{
    if (hasScene)
        return CompanionFigurePicture::scene;
    if (!allowsMissingSceneFallback)
        return CompanionFigurePicture::nothing;
    return hasPreview ? CompanionFigurePicture::preview : CompanionFigurePicture::symbol;
}

CompanionFigureTransform transform(const CompanionMotionProfile& profile, bool hasScene, double t)
{
    if (hasScene || !std::isfinite(t))
        return {};
    return {std::sin(profile.bobFrequency * t) * profile.bobAmplitude,
            std::sin(profile.tiltFrequency * t) * profile.tiltAmplitude,
            1 + std::sin(profile.pulseFrequency * t) * profile.pulseAmplitude};
}

double symbolPointSize(const QSizeF& frame)
{
    return 0.42 * std::min(frame.width(), frame.height());
}

double avatarShadowOpacity(bool hasScene)
{
    return hasScene ? 0 : 0.08;
}

} // namespace CompanionFigureMotion

} // namespace plumora
