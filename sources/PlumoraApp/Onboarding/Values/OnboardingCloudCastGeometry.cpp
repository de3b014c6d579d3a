#include "PlumoraApp/Onboarding/Values/OnboardingCloudCastGeometry.h"

#include <algorithm>
#include <cmath>

namespace plumora {

QString resourceName(OnboardingCloudAsset asset)
{
    switch (asset) {
    case OnboardingCloudAsset::one:
        return QStringLiteral("onboarding-cloud-1");
    case OnboardingCloudAsset::two:
        return QStringLiteral("onboarding-cloud-2");
    case OnboardingCloudAsset::three:
        break;
    }
    return QStringLiteral("onboarding-cloud-3");
}

namespace {

using Asset = OnboardingCloudAsset;

// The cast's cloud never narrows below its rider's seat, nor widens past most of the stage.
double castWidth(double widthFactor, double stageWidth)
{
    return std::min(0.6 * stageWidth, std::max(180.0, widthFactor * stageWidth));
}

double decorWidth(double widthFactor, double stageWidth)
{
    return std::min(0.6 * stageWidth, std::max(120.0, widthFactor * stageWidth));
}

OnboardingCloudCastMember member(int id, const char* skin, QStringList accessories, QSet<QString> suppressed,
                                 const char* animation, Asset asset, std::array<double, 13> motion)
{
    OnboardingCloudCastMember m;
    m.id = id;
    m.baseSkin = QString::fromLatin1(skin);
    m.accessories = std::move(accessories);
    m.suppressedSlots = std::move(suppressed);
    m.animation = QString::fromLatin1(animation);
    m.cloudAsset = asset;
    m.laneY = motion[0];
    m.startX = motion[1];
    m.speed = motion[2];
    m.widthFactor = motion[3];
    m.bobAmp = motion[4];
    m.bobSpeed = motion[5];
    m.phase = motion[6];
    m.rotation = motion[7];
    m.opacity = motion[8];
    m.depth = motion[9];
    m.companionYOffsetInCloud = motion[10];
    m.companionScale = motion[11];
    m.companionScaleX = motion[12];
    return m;
}

} // namespace

OnboardingCloudCastMember::Placement
OnboardingCloudCastMember::placement(const QSizeF& stageSize, double elapsed, bool reduceMotion) const
{
    const double count = double(OnboardingCloudCastGeometry::cast().size());
    Placement p;
    double fraction = 0;
    double bob = 0;
    if (reduceMotion) {
        fraction = (id + 0.5) / count;
        p.tilt = rotation;
        p.scale = 1;
    } else {
        fraction = startX + speed * elapsed;
        bob = bobAmp * std::sin(bobSpeed * elapsed + phase);
        p.tilt = rotation + 1.2 * std::sin(phase + 0.4 * elapsed);
        p.scale = 1 + 0.01 * std::sin(phase + 0.5 * elapsed);
    }
    p.x = fraction * stageSize.width();
    p.y = laneY * stageSize.height() + bob;
    p.width = castWidth(widthFactor, stageSize.width());
    return p;
}

namespace OnboardingCloudCastGeometry {

const std::array<OnboardingCloudCastMember, 5>& cast()
{
    // laneY, startX, speed, widthFactor, bobAmp, bobSpeed, phase, rotation, opacity, depth,
    // companionYOffsetInCloud, companionScale, companionScaleX.
    static const std::array<OnboardingCloudCastMember, 5> rows{
        member(0, "00_female", {QStringLiteral("sakura_flower")}, {}, "zuva_onboarding_cloud_reading",
               Asset::one, {0.30, -0.10, 0.060, 0.36, 11, 0.70, 0.4, 1, 0.96, 3, -0.30, 1.00, 1.00}),
        member(1, riderSkinA, {QStringLiteral("orange_hat")}, {}, "zuva_onboarding_cloud_ukelele", Asset::two,
               {0.20, -0.22, 0.048, 0.44, 9, 0.80, 3.2, -3, 0.92, 2, -0.18, 1.00, 1.00}),
        member(2, riderSkinA, {QStringLiteral("plant")}, {}, "zuva_onboarding_cloud_working", Asset::one,
               {0.72, -0.45, 0.046, 0.34, 11, 0.65, 4.4, 3, 0.90, 2, -0.30, 1.22, 1.15}),
        member(3, riderSkinB, {QStringLiteral("sunglasses")}, {}, "zuva_onboarding_cloud_napping",
               Asset::three, {0.46, -0.30, 0.034, 0.30, 8, 0.90, 1.0, 2, 0.86, 1, -0.28, 1.00, 1.00}),
        member(4, riderSkinC, {QStringLiteral("top_hat")}, {QStringLiteral("earA"), QStringLiteral("earB")},
               "zuva_onboarding_cloud_popcorn", Asset::one,
               {0.62, -0.55, 0.030, 0.30, 10, 0.75, 3.8, 0, 0.84, 1, -0.30, 1.00, 1.00}),
    };
    return rows;
}

const std::array<OnboardingDecorCloud, 4>& decorClouds()
{
    static const std::array<OnboardingDecorCloud, 4> rows{{
        {.id = 0,
         .cloudAsset = Asset::two,
         .startX = -0.15,
         .laneY = 0.12,
         .widthFactor = 0.18,
         .speed = 0.020,
         .bobAmp = 5,
         .bobSpeed = 0.35,
         .phase = 0.3,
         .rotation = -1,
         .opacity = 0.30,
         .depth = 0.08},
        {.id = 1,
         .cloudAsset = Asset::three,
         .startX = -0.45,
         .laneY = 0.16,
         .widthFactor = 0.20,
         .speed = 0.024,
         .bobAmp = 6,
         .bobSpeed = 0.30,
         .phase = 3.1,
         .rotation = -2,
         .opacity = 0.32,
         .depth = 0.10},
        {.id = 2,
         .cloudAsset = Asset::one,
         .startX = -0.30,
         .laneY = 0.55,
         .widthFactor = 0.27,
         .speed = 0.040,
         .bobAmp = 8,
         .bobSpeed = 0.50,
         .phase = 0.9,
         .rotation = 2,
         .opacity = 0.48,
         .depth = 0.40},
        {.id = 3,
         .cloudAsset = Asset::two,
         .startX = -0.20,
         .laneY = 0.80,
         .widthFactor = 0.44,
         .speed = 0.075,
         .bobAmp = 12,
         .bobSpeed = 0.60,
         .phase = 2.0,
         .rotation = -2,
         .opacity = 0.66,
         .depth = 0.80},
    }};
    return rows;
}

const std::array<OnboardingWindStreak, 6>& windStreaks()
{
    static const std::array<OnboardingWindStreak, 6> rows{{
        {0, 0.30, -0.35, 0.10, 3.0, 0.70},
        {1, 0.38, -0.30, 0.16, 6.0, 0.90},
        {2, 0.44, -0.42, 0.08, 2.5, 0.60},
        {3, 0.50, -0.20, 0.13, 4.0, 0.82},
        {4, 0.64, -0.26, 0.15, 5.0, 0.85},
        {5, 0.74, -0.16, 0.11, 3.5, 0.75},
    }};
    return rows;
}

const std::array<OnboardingWindParticle, 4>& windParticles()
{
    static const std::array<OnboardingWindParticle, 4> rows{{
        {0, 0.34, -0.30, 4.0, 0.90},
        {1, 0.46, -0.16, 3.5, 0.80},
        {2, 0.56, -0.22, 3.0, 0.80},
        {3, 0.70, -0.34, 5.0, 0.85},
    }};
    return rows;
}

double cloudExitOffset(const QSizeF& stageSize, double elapsed, std::optional<double> heroFellOffset)
{
    if (!heroFellOffset)
        return 0;
    const double t = std::clamp(elapsed - *heroFellOffset, 0.0, 1.0);
    return t * t * stageSize.height() * 1.6;
}

CloudFrame decorCloud(const OnboardingDecorCloud& cloud, const QSizeF& stageSize, double elapsed,
                      double exitOffset, bool reduceMotion)
{
    double fraction = 0;
    double bob = 0;
    double tilt = cloud.rotation;
    if (reduceMotion) {
        fraction = (cloud.id + 0.5) * 0.25;
    } else {
        fraction = cloud.startX + cloud.speed * elapsed;
        bob = cloud.bobAmp * std::sin(cloud.bobSpeed * elapsed + cloud.phase);
        tilt = cloud.rotation + std::sin(0.35 * elapsed + cloud.phase);
    }
    return {.centre = {fraction * stageSize.width(), cloud.laneY * stageSize.height() + bob - exitOffset},
            .width = decorWidth(cloud.widthFactor, stageSize.width()),
            .tilt = tilt,
            .scale = 1,
            .opacity = cloud.opacity};
}

CloudFrame castCloud(const OnboardingCloudCastMember& member, const QSizeF& stageSize, double elapsed,
                     double exitOffset, bool reduceMotion)
{
    const OnboardingCloudCastMember::Placement p = member.placement(stageSize, elapsed, reduceMotion);
    return {.centre = {p.x, p.y - exitOffset},
            .width = p.width,
            .tilt = p.tilt,
            .scale = p.scale,
            .opacity = member.opacity};
}

CloudFrame heroCloud(const QSizeF& stageSize, double elapsed, std::optional<QPointF> heroAnchor,
                     double exitOffset, bool reduceMotion)
{
    const double t = reduceMotion ? 0 : elapsed;
    const double width = std::min(0.96 * stageSize.width(), std::max(200.0, 0.4 * stageSize.width()));
    const double bob = 6 * std::sin(0.5 * t + 0.2);
    QPointF centre;
    if (heroAnchor)
        centre = {heroAnchor->x(), heroAnchor->y() - 0.1 * width + (reduceMotion ? 0 : bob) - exitOffset};
    else
        centre = {(0.1 + 0.008 * t) * stageSize.width(), 0.63 * stageSize.height() + bob - exitOffset};
    return {.centre = centre, .width = width, .tilt = heroTilt, .scale = 1, .opacity = heroOpacity};
}

std::optional<double> gustAlpha(double elapsed, std::optional<double> gustOffset, bool reduceMotion)
{
    if (reduceMotion || !gustOffset)
        return std::nullopt;
    const double t = elapsed - *gustOffset;
    if (t < 0 || t > 1)
        return std::nullopt;
    const double ramp = std::min(1.0, t / 0.22);
    const double fall = (t - 0.6) / 0.4;
    return fall > 0 ? std::min(1 - fall, ramp) : ramp;
}

QPointF streakCentre(const OnboardingWindStreak& streak, const QSizeF& stageSize, double sinceGust)
{
    return {(streak.startX + 1.35 * sinceGust) * stageSize.width(), streak.laneY * stageSize.height()};
}

QPointF particleCentre(const OnboardingWindParticle& particle, const QSizeF& stageSize, double sinceGust)
{
    return {(particle.startX + 1.35 * sinceGust) * stageSize.width(),
            (particle.laneY - 0.05 * sinceGust) * stageSize.height()};
}

QColor tint(bool parted)
{
    return parted ? QColor::fromRgbF(1.0f, 0.62f, 0.74f) : QColor::fromRgbF(1.0f, 0.86f, 0.66f);
}

} // namespace OnboardingCloudCastGeometry

} // namespace plumora
