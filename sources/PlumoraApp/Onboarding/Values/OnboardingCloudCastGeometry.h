#pragma once

#include <QColor>
#include <QPointF>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace plumora {

// The three cloud pictures the sky is made of, by their resource names.
enum class OnboardingCloudAsset { one, two, three };

QString resourceName(OnboardingCloudAsset asset);

// One cloud of the cast with the costumed figure riding it. Fractions are of the stage's width
// (x) and height (y); speeds in stage widths per second; angles in degrees; phases in radians.
struct OnboardingCloudCastMember
{
    // Where the cloud is drawn in one frame: its centre (before the exit lift), width, tilt and
    // breathing scale.
    struct Placement
    {
        double x = 0;
        double y = 0;
        double width = 0;
        double tilt = 0;
        double scale = 1;
    };

    int id = 0;
    QString baseSkin;
    QStringList accessories;
    QSet<QString> suppressedSlots;
    QString animation;
    OnboardingCloudAsset cloudAsset = OnboardingCloudAsset::one;
    double laneY = 0;
    double startX = 0;
    double speed = 0;
    double widthFactor = 0;
    double bobAmp = 0;
    double bobSpeed = 0;
    double phase = 0;
    double rotation = 0;
    double opacity = 1;
    double depth = 0;
    // The rider's drop as a fraction of the cloud's width (negative lifts it onto the cloud).
    double companionYOffsetInCloud = 0;
    double companionScale = 1;
    double companionScaleX = 1;

    Placement placement(const QSizeF& stageSize, double elapsed, bool reduceMotion) const;
};

// A faint cloud drifting behind the cast, with nobody on it.
struct OnboardingDecorCloud
{
    int id = 0;
    OnboardingCloudAsset cloudAsset = OnboardingCloudAsset::one;
    double startX = 0;
    double laneY = 0;
    double widthFactor = 0;
    double speed = 0;
    double bobAmp = 0;
    double bobSpeed = 0;
    double phase = 0;
    double rotation = 0;
    double opacity = 1;
    double depth = 0;
};

// A white streak of a wind gust.
struct OnboardingWindStreak
{
    int id = 0;
    double laneY = 0;
    double startX = 0;
    double lengthFactor = 0;
    double thickness = 0;
    double opacity = 1;
};

// A white speck blown along with a wind gust.
struct OnboardingWindParticle
{
    int id = 0;
    double laneY = 0;
    double startX = 0;
    double size = 0;
    double opacity = 1;
};

// The sky of the onboarding's arrival, as pure functions of the stage size, the seconds since
// the sky appeared (`elapsed`) and the session's event times, each given as its offset from the
// sky's start. The view draws exactly what these say; nothing here keeps state.
namespace OnboardingCloudCastGeometry {

// A frame's cloud: centre, width, tilt, scale, opacity (the exit lift already applied).
struct CloudFrame
{
    QPointF centre;
    double width = 0;
    double tilt = 0;
    double scale = 1;
    double opacity = 1;
};

inline constexpr double tintOpacity = 0.2;
inline constexpr double tintAnimationSeconds = 1.45;
inline constexpr double heroZ = 4;
inline constexpr double windZ = 8;
inline constexpr double heroOpacity = 0.98;
inline constexpr double heroTilt = -1;
// The rider's square box, as a fraction of the stage's width.
inline constexpr double riderBoxWidthFactor = 0.11;

// The rider skins of cast rows 1 to 4 (row 0 wears "00_female").
inline constexpr auto riderSkinA = "00_male";
inline constexpr auto riderSkinB = "00_sleepy";
inline constexpr auto riderSkinC = "00_dapper";

const std::array<OnboardingCloudCastMember, 5>& cast();
const std::array<OnboardingDecorCloud, 4>& decorClouds();
const std::array<OnboardingWindStreak, 6>& windStreaks();
const std::array<OnboardingWindParticle, 4>& windParticles();

// How far every cloud has risen since the hero fell (`heroFellOffset` seconds after the start):
// t² × 1.6 × the stage height, t the seconds since the fall held to 0…1.
double cloudExitOffset(const QSizeF& stageSize, double elapsed, std::optional<double> heroFellOffset);

CloudFrame decorCloud(const OnboardingDecorCloud& cloud, const QSizeF& stageSize, double elapsed,
                      double exitOffset, bool reduceMotion);
CloudFrame castCloud(const OnboardingCloudCastMember& member, const QSizeF& stageSize, double elapsed,
                     double exitOffset, bool reduceMotion);
// The cloud under the arriving companion: at `heroAnchor` (the bottom centre of its figure box)
// when there is one, else drifting along the lower third of the stage.
CloudFrame heroCloud(const QSizeF& stageSize, double elapsed, std::optional<QPointF> heroAnchor,
                     double exitOffset, bool reduceMotion);

// The opacity of the gust begun `gustOffset` seconds after the start, within its one second;
// none when no gust draws (none begun, not yet, over, or reduced motion).
std::optional<double> gustAlpha(double elapsed, std::optional<double> gustOffset, bool reduceMotion);
// Centres of a streak and a particle `sinceGust` seconds into the gust.
QPointF streakCentre(const OnboardingWindStreak& streak, const QSizeF& stageSize, double sinceGust);
QPointF particleCentre(const OnboardingWindParticle& particle, const QSizeF& stageSize, double sinceGust);

// The warm wash over the stage: peach, or pink once the clouds part (drawn at `tintOpacity`).
QColor tint(bool parted);

} // namespace OnboardingCloudCastGeometry

} // namespace plumora
