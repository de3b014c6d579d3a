#pragma once

#include "PlumoraCore/Models/CompanionEmotion.h"
#include "PlumoraCore/Models/CompanionPlacement.h"

#include <QString>

#include <functional>
#include <optional>

namespace plumora {

// A colour as red, green and blue shares (sRGB, opaque); values know no GUI colour type.
struct StageRgb
{
    double red = 0;
    double green = 0;
    double blue = 0;

    bool operator==(const StageRgb&) const = default;
};

namespace DesktopPresenceBubbleTint {
// The mood's tint of the presence bubble; none for no mood or neutral, which take the brand
// accent.
std::optional<StageRgb> moodTint(std::optional<CompanionEmotionMood> mood);
} // namespace DesktopPresenceBubbleTint

// The orange of the onboarding's cues to the user.
inline constexpr StageRgb desktopOnboardingUserCueAccent{1.0, 0.47, 0.08};

// Measures the width of a line of the banner set at a font size.
using BannerLineMeasurer = std::function<double(const QString& message, double fontSize)>;

// The size of the activation banner's line for an overlay width.
struct CompanionActivationBannerMetrics
{
    double bannerWidth = 0;
    double fontSize = 0;
    double glyphSpacing = 0;

    static CompanionActivationBannerMetrics make(const QString& message, double availableWidth,
                                                 const BannerLineMeasurer& measure);
    // The size the line starts from before it is shrunk to fit.
    static double candidateFontSize(double availableWidth);

    bool operator==(const CompanionActivationBannerMetrics&) const = default;
};

// The banner's animation as pure functions of the seconds since it appeared (clamped to 0...4).
namespace CompanionActivationBannerMotion {

inline constexpr double lifetimeSeconds = 4;
inline constexpr double popInSeconds = 0.74;

// 0...1.08: an ease-out with a small overshoot that settles at exactly 1.
double popIn(double t, double duration);
double clampedElapsed(double elapsedSeconds);
// 0 until 3.22 s, then a smoothstep to 1 at 4 s.
double exitProgress(double elapsed);

// The whole line's transform.
struct Line
{
    double scale = 1;
    double opacity = 1;
    double yOffset = 0;
    double blurRadius = 0;

    bool operator==(const Line&) const = default;
};
Line line(double elapsed);

// One letter's look; `index` is its position in the message.
struct Glyph
{
    // The damped swing, 1.2 cycles from 0.72 s on, 50 ms after its left neighbour.
    double wobble = 0;
    // The fade-in, 18 ms after its left neighbour over 0.24 s.
    double appear = 0;
    double scale = 1;
    double xOffset = 0;
    double yOffset = 0;
    double opacity = 0;
    double glow = 0.78;

    bool operator==(const Glyph&) const = default;
};
Glyph glyph(int index, double fontSize, double elapsed);

} // namespace CompanionActivationBannerMotion

} // namespace plumora
