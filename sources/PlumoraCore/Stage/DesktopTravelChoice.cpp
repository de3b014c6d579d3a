#include "PlumoraCore/Stage/DesktopTravelChoice.h"

#include "PlumoraCore/Stage/DesktopStageMath.h"

#include <algorithm>
#include <cmath>

namespace plumora::DesktopTravelChoice {

namespace {

bool inAnyBand(double target, const std::vector<DesktopProgressBand>& bands)
{
    return std::any_of(bands.begin(), bands.end(),
                       [target](const auto& band) { return band.contains(target); });
}

double nearEndTarget(const TargetFacts& facts, const UniformDraw& draw)
{
    const double p = facts.progress;
    const double d = facts.minimumDistance;
    const bool facingRight = facts.facing == DesktopCompanionFacing::right;
    if (p < nearLeftEnd)
        return draw(std::min(0.4, p + d), facingRight ? 1.0 : 0.72);
    return draw(facingRight ? 0.28 : 0.0, std::max(0.6, p - d));
}

// Anywhere in 0.04...0.96 far enough away (and ahead, when committed). A committed figure at the
// end it faces has no such point; it then walks as far ahead as the range allows.
double wanderTarget(const TargetFacts& facts, const UniformDraw& draw)
{
    const double p = facts.progress;
    const bool facingRight = facts.facing == DesktopCompanionFacing::right;
    const auto acceptable = [&](double h) {
        if (std::abs(h - p) < facts.minimumDistance)
            return false;
        return !facts.committed || (facingRight ? h >= p : h <= p);
    };
    for (int attempt = 0; attempt < wanderDrawLimit; ++attempt) {
        const double h = draw(0.04, 0.96);
        if (acceptable(h))
            return h;
    }
    return facingRight ? 0.96 : 0.04;
}

} // namespace

double sampleTarget(const TargetFacts& facts, const UniformDraw& draw)
{
    const double p = facts.progress;
    const double d = facts.minimumDistance;
    if (p < nearLeftEnd || p > nearRightEnd)
        return nearEndTarget(facts, draw);

    const double keep = draw(0, 1);
    const double keepBelow = facts.committed ? 1.0 : facts.recentlyTurned ? 0.96 : 0.8;
    if (keep < keepBelow) {
        if (facts.facing == DesktopCompanionFacing::right)
            return draw(std::min(p + d, std::max(p + 0.06, 0.82)), 1.0);
        return draw(0.0, std::max(p - d, std::min(p - 0.06, 0.18)));
    }
    if (draw(0, 1) < 0.12)
        return p < 0.5 ? 1.0 : 0.0;
    return wanderTarget(facts, draw);
}

std::vector<DesktopProgressBand> avoidedBands(const std::optional<QRectF>& frontWindowFrame,
                                              double visibleMinX, const QSizeF& stageSize,
                                              const QSizeF& avatarSize)
{
    std::vector<DesktopProgressBand> bands{{1.0 / 3.0, 2.0 / 3.0}};
    if (!frontWindowFrame || frontWindowFrame->width() <= 0)
        return bands;
    const double width = frontWindowFrame->width();
    const double mid = frontWindowFrame->center().x();
    const double lower =
        std::max(0.05, DesktopStageMath::progress(mid - width / 6 - visibleMinX, stageSize, avatarSize));
    const double upper =
        std::min(0.95, DesktopStageMath::progress(mid + width / 6 - visibleMinX, stageSize, avatarSize));
    if (upper > lower)
        bands.push_back({lower, upper});
    return bands;
}

double nextTarget(const TargetFacts& facts, const std::vector<DesktopProgressBand>& bands,
                  const UniformDraw& draw)
{
    double target = sampleTarget(facts, draw);
    for (int redraw = 0; redraw < extraTargetDraws && inAnyBand(target, bands); ++redraw)
        target = sampleTarget(facts, draw);
    if (inAnyBand(target, bands))
        target = DesktopPlacementPolicy::nearestAllowed(target, facts.progress, facts.facing,
                                                        facts.minimumDistance, bands);
    return target;
}

PaceChances paceChances(double distance, CompanionContextCategory category, bool recentContextShift)
{
    const double d = distance;
    switch (category) {
    case CompanionContextCategory::music:
        return {recentContextShift && d > 0.9 ? 0.01 : 0.0, d > 0.58 ? 0.1 : 0.04};
    case CompanionContextCategory::interactive:
        return {recentContextShift ? (d > 0.82 ? 0.03 : 0.01) : 0.01, d > 0.56 ? 0.12 : 0.06};
    case CompanionContextCategory::messaging:
        return {0, d > 0.62 ? 0.04 : 0.015};
    case CompanionContextCategory::browser:
        return {0, d > 0.7 ? 0.03 : 0.012};
    case CompanionContextCategory::unknown:
        return {0, d > 0.72 ? 0.02 : 0.01};
    case CompanionContextCategory::video:
    case CompanionContextCategory::document:
    case CompanionContextCategory::coding:
    case CompanionContextCategory::focus:
    case CompanionContextCategory::meeting:
        break;
    }
    return {0, d > 0.7 ? 0.025 : 0.01};
}

DesktopTravelPace paceForDraw(const PaceChances& chances, double draw)
{
    if (draw < chances.run)
        return DesktopTravelPace::run;
    if (draw < chances.run + chances.trot)
        return DesktopTravelPace::trot;
    // A draw of exactly 1 trots only when the chances together exceed 1.
    if (draw >= 1 && chances.run + chances.trot > 1)
        return DesktopTravelPace::trot;
    return DesktopTravelPace::walk;
}

double closedUnit(double unit)
{
    constexpr double steps = 9007199254740992.0;
    return std::min(1.0, unit * (steps / (steps - 1)));
}

} // namespace plumora::DesktopTravelChoice
