#include "PlumoraApp/Desktop/Placement/NotchFlightAnimations.h"

#include "PlumoraApp/Desktop/Responses/PickupThrowGlide.h"

#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticChoice.h"
#include "PlumoraCore/Stage/DesktopStageMath.h"
#include "PlumoraPlatformKit/Screens/ScreenGeometry.h"

#include <algorithm>

namespace plumora::NotchFlight {

namespace {

using Role = CompanionAnimationSemanticRole;

std::optional<QString> named(const QString& name)
{
    return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}

// The variant's clip for a phase, preferring its leaping sibling.
std::optional<QString> phaseClip(const CompanionAnimationResolution* resolution,
                                 const std::optional<QString>& phase, const QString& token)
{
    if (resolution && phase)
        if (auto sibling = resolution->preferredLeapingSiblingAnimationName(phase, token))
            return sibling;
    return phase;
}

double clamped(double value, double low, double high)
{
    return std::clamp(value, low, high);
}

} // namespace

NotchFlightClips chooseClips(const CompanionSceneModel& scene, const CompanionAnimationResolution* resolution,
                             CompanionPlaybackModel* playback, RandomSource* random)
{
    std::optional<CompanionJumpVariantManifest> variant;
    const CompanionPack* pack = scene.selectedPack();
    if (pack && pack->animations() && random)
        variant = weightedChoice(
            pack->animations()->jump, [](const CompanionJumpVariantManifest& v) { return v.weight; },
            *random);

    NotchFlightClips clips;
    if (variant) {
        clips.leap = phaseClip(resolution, named(variant->phase1), QStringLiteral("phase1"));
        clips.glide = phaseClip(resolution, named(variant->phase2), QStringLiteral("phase2"));
        clips.landing = phaseClip(resolution, named(variant->phase3), QStringLiteral("phase3"));
    }
    if (!clips.glide)
        clips.glide = pickupThrowGlideAnimationName(scene, resolution);
    if (!clips.glide && resolution)
        clips.glide =
            resolution->semanticAnimationName({{Role::jumpAirborne}, {Role::comfortable}, {Role::idle}},
                                              std::nullopt, CompanionAnimationSemanticRoleSet{});
    if (!clips.glide && playback)
        clips.glide = playback->randomIdleAnimationName(nullptr, false);
    return clips;
}

double glideSeconds(const CompanionSceneModel& scene, const std::optional<QString>& glide)
{
    const auto loaded = scene.companionScene();
    if (!loaded)
        return shortestGlideSeconds;
    return clamped(loaded->duration(glide), shortestGlideSeconds, longestGlideSeconds);
}

double transitionSeconds(double glide, double liftDelay)
{
    return std::max(glide + liftDelay, minimumTransitionSeconds);
}

double landingHoldSeconds(const CompanionSceneModel& scene, const std::optional<QString>& landing)
{
    if (!landing)
        return 0;
    const auto loaded = scene.companionScene();
    if (!loaded)
        return unknownLandingHoldSeconds;
    return clamped(loaded->duration(landing), shortestLandingHoldSeconds, longestLandingHoldSeconds);
}

double portalLift(const std::optional<ScreenInfo>& screen, const QSizeF& stageSize, const QSizeF& avatarSize,
                  double floorOffset)
{
    const double avatarHeight = avatarSize.height();
    const double inset = std::max(0.12 * avatarHeight, 12.0);
    const double notchHeight = screen ? ScreenGeometry::notchRect(*screen).height() : fallbackNotchHeight;
    const double visible = std::max(inset + notchHeight, 0.32 * avatarHeight);
    const double floorOrigin = DesktopStageMath::standingOriginY(stageSize, avatarSize, 0, floorOffset);
    return std::max(floorOrigin + avatarHeight - visible, 0.0);
}

double smoothstep(double x)
{
    const double t = clamped(x, 0, 1);
    return t * t * (3 - 2 * t);
}

} // namespace plumora::NotchFlight
