#pragma once

#include <QSizeF>

namespace plumora {

// The small procedural idle of a still companion picture (a preview image or a symbol), so it
// does not look frozen. Frequencies are radians per second; the tilt is in degrees, the bob in
// points and the pulse a share of the size.
struct CompanionMotionProfile
{
    double bobAmplitude = 0;
    double bobFrequency = 0;
    double tiltAmplitude = 0;
    double tiltFrequency = 0;
    double pulseAmplitude = 0;
    double pulseFrequency = 0;

    static CompanionMotionProfile suspended();
    static CompanionMotionProfile walking();
    static CompanionMotionProfile idle();
    // The desktop avatar's profile; being held in the air wins over walking.
    static CompanionMotionProfile forAvatar(bool isWalking, bool isSuspended);

    bool operator==(const CompanionMotionProfile&) const = default;
};

// What the figure draws when it is asked for the companion.
enum class CompanionFigurePicture {
    scene,   // the live skeletal scene
    preview, // the pack's still picture
    symbol,  // the pack's symbol
    nothing, // a clear frame of the same size: the scene is still loading
};

// The figure's transform at one moment: scaled about its centre, then turned, then lifted.
struct CompanionFigureTransform
{
    double yOffset = 0;
    double rotationDegrees = 0;
    double scale = 1;

    bool operator==(const CompanionFigureTransform&) const = default;
};

namespace CompanionFigureMotion {

// A scene first; without one a still picture only where the caller allows it, the preview
// before the symbol.
CompanionFigurePicture picture(bool hasScene, bool allowsMissingSceneFallback, bool hasPreview);

// The skeletal scene animates itself, so it gets no procedural motion; every fallback (the clear
// frame included) bobs, tilts and pulses with the render time `t` in seconds.
CompanionFigureTransform transform(const CompanionMotionProfile& profile, bool hasScene, double t);

// The symbol's font size in a frame: 0.42 of its shorter side.
double symbolPointSize(const QSizeF& frame);

// The faint drop shadow under a still picture; a skeletal figure gets its ground shadow from
// the stage instead.
double avatarShadowOpacity(bool hasScene);

inline constexpr double avatarShadowRadius = 10;

} // namespace CompanionFigureMotion

} // namespace plumora
