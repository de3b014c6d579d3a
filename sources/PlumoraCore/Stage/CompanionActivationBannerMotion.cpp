#include "PlumoraCore/Stage/CompanionActivationBannerMotion.h"

#include "PlumoraCore/Stage/StageEasing.h"

#include <cmath>
#include <numbers>

namespace plumora {

using StageEasing::clamp;

namespace DesktopPresenceBubbleTint {

std::optional<StageRgb> moodTint(std::optional<CompanionEmotionMood> mood)
{
    if (!mood)
        return std::nullopt;
    switch (*mood) {
    case CompanionEmotionMood::neutral:
        return std::nullopt;
    case CompanionEmotionMood::happy:
    case CompanionEmotionMood::playful:
        return StageRgb{0.95, 0.75, 0.30};
    case CompanionEmotionMood::sad:
        return StageRgb{0.45, 0.55, 0.85};
    case CompanionEmotionMood::excited:
        return StageRgb{1.0, 0.62, 0.20};
    case CompanionEmotionMood::curious:
        return StageRgb{0.55, 0.80, 0.85};
    case CompanionEmotionMood::empathetic:
    case CompanionEmotionMood::affectionate:
        return StageRgb{0.95, 0.45, 0.55};
    case CompanionEmotionMood::surprised:
        return StageRgb{0.85, 0.70, 0.95};
    case CompanionEmotionMood::thinking:
        return StageRgb{0.65, 0.70, 0.85};
    case CompanionEmotionMood::angry:
        return StageRgb{0.90, 0.35, 0.35};
    case CompanionEmotionMood::tired:
        return StageRgb{0.60, 0.55, 0.75};
    case CompanionEmotionMood::shy:
        return StageRgb{0.80, 0.55, 0.80};
    }
    return std::nullopt;
}

} // namespace DesktopPresenceBubbleTint

double CompanionActivationBannerMetrics::candidateFontSize(double availableWidth)
{
    return clamp(0.18 * availableWidth, 84, 220);
}

CompanionActivationBannerMetrics CompanionActivationBannerMetrics::make(const QString& message,
                                                                        double availableWidth,
                                                                        const BannerLineMeasurer& measure)
{
    const double bannerWidth = std::max(availableWidth - 12, 280.0);
    const double candidate = candidateFontSize(availableWidth);
    const double measured = measure(message, candidate);
    const double fitted = 0.985 * bannerWidth / std::max(1.02 * measured, 1.0) * candidate;
    const double fontSize = std::max(56.0, std::min(candidate, fitted));
    return {bannerWidth, fontSize, std::max(-0.03 * fontSize, -8.0)};
}

namespace CompanionActivationBannerMotion {

double popIn(double t, double duration)
{
    const double p = duration > 0 ? clamp(t / duration, 0, 1) : (t >= 0 ? 1.0 : 0.0);
    const double v = 1 - std::pow(1 - p, 3) + std::sin(p * std::numbers::pi * 1.08) * (1 - p) * 0.24;
    return clamp(v, 0, 1.08);
}

double clampedElapsed(double elapsedSeconds)
{
    return clamp(elapsedSeconds, 0, lifetimeSeconds);
}

double exitProgress(double elapsed)
{
    return StageEasing::smoothstep(clamp((elapsed - 3.22) / 0.78, 0, 1));
}

Line line(double elapsed)
{
    const double t = clampedElapsed(elapsed);
    const double pop = popIn(t, popInSeconds);
    const double e = exitProgress(t);
    return {0.9 + 0.1 * pop - 0.07 * e, (1 - e) * pop, (1 - pop) * 34 - 18 * e, 10 * e};
}

Glyph glyph(int index, double fontSize, double elapsed)
{
    const double t = clampedElapsed(elapsed);
    const double e = exitProgress(t);
    const double u = (t - (0.72 + 0.05 * index)) / 0.86;
    const double wobble = (u > 0 && u < 1) ? std::sin(std::numbers::pi * u * 2.4) * std::exp(-3.1 * u) : 0.0;
    const double lift = std::max(wobble, 0.0);
    const double appear = StageEasing::smoothstep(clamp((t - 0.018 * index) / 0.24, 0, 1));
    Glyph g;
    g.wobble = wobble;
    g.appear = appear;
    g.scale = 0.92 + 0.08 * appear + 0.11 * lift;
    g.xOffset = 4.0 * ((index % 5) - 2) * e;
    g.yOffset = -0.19 * fontSize * wobble;
    g.opacity = (1 - e) * appear;
    g.glow = 0.78 + 0.18 * lift;
    return g;
}

} // namespace CompanionActivationBannerMotion

} // namespace plumora
