#include "PlumoraCore/Stage/DesktopTravelChoice.h"

#include "PlumoraCore/Stage/DesktopStageMath.h"

#include <gtest/gtest.h>

#include <deque>
#include <utility>
#include <vector>

namespace plumora {
namespace {

using namespace DesktopTravelChoice;

// Answers each draw with the next scripted share of its range (0 gives the low end, 1 the high
// end) and records the ranges asked for.
class ScriptedDraws
{
public:
    explicit ScriptedDraws(std::deque<double> shares) : m_shares(std::move(shares)) {}
    UniformDraw draw()
    {
        return [this](double low, double high) {
            ranges.emplace_back(low, high);
            const double share = m_shares.empty() ? 0.5 : m_shares.front();
            if (!m_shares.empty())
                m_shares.pop_front();
            return low + (high - low) * share;
        };
    }
    std::vector<std::pair<double, double>> ranges;

private:
    std::deque<double> m_shares;
};

struct RangeCase
{
    const char* name;
    TargetFacts facts;
    std::deque<double> shares;
    std::pair<double, double> targetRange;
};

class TargetRanges : public ::testing::TestWithParam<RangeCase>
{
};

TEST_P(TargetRanges, DrawTheTargetFromTheExpectedRange)
{
    const auto& row = GetParam();
    ScriptedDraws draws(row.shares);
    sampleTarget(row.facts, draws.draw());
    ASSERT_FALSE(draws.ranges.empty());
    EXPECT_NEAR(draws.ranges.back().first, row.targetRange.first, 1e-9);
    EXPECT_NEAR(draws.ranges.back().second, row.targetRange.second, 1e-9);
}

using TravelFacing = DesktopCompanionFacing;
INSTANTIATE_TEST_SUITE_P(
    Cases, TargetRanges,
    ::testing::Values(
        RangeCase{
            "nearTheLeftEndFacingLeft", {0.05, 0.22, TravelFacing::left, false, false}, {}, {0.27, 0.72}},
        RangeCase{
            "nearTheLeftEndFacingRight", {0.05, 0.22, TravelFacing::right, false, false}, {}, {0.27, 1}},
        RangeCase{
            "nearTheRightEndFacingRight", {0.95, 0.22, TravelFacing::right, false, false}, {}, {0.28, 0.73}},
        RangeCase{"nearTheRightEndFacingLeft", {0.95, 0.22, TravelFacing::left, false, false}, {}, {0, 0.73}},
        RangeCase{
            "committedWalksNeverTurn", {0.5, 0.22, TravelFacing::right, false, true}, {0.99}, {0.72, 1}},
        RangeCase{"keepingDirectionNearTheEndItFaces",
                  {0.78, 0.22, TravelFacing::right, false, false},
                  {0.5},
                  {0.84, 1}},
        RangeCase{
            "keepingDirectionLeftward", {0.5, 0.22, TravelFacing::left, false, false}, {0.5}, {0, 0.28}},
        RangeCase{"turningAroundWandersAnywhere",
                  {0.5, 0.22, TravelFacing::right, false, false},
                  {0.9, 0.5, 0.0},
                  {0.04, 0.96}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TravelTarget, ARecentTurnKeepsTheDirectionMoreOften)
{
    const TargetFacts recent{0.5, 0.22, TravelFacing::right, true, false};
    const TargetFacts settled{0.5, 0.22, TravelFacing::right, false, false};
    // A draw of 0.9 keeps a recent turn's direction (below 0.96) but not a settled one's (0.8).
    ScriptedDraws keeps({0.9, 0.0});
    EXPECT_GE(sampleTarget(recent, keeps.draw()), 0.72);
    // Turning, a low second draw sends it to the far end: from the middle, the left one.
    ScriptedDraws turns({0.9, 0.0});
    EXPECT_EQ(sampleTarget(settled, turns.draw()), 0.0);
}

TEST(TravelTarget, AFarEndDrawGoesToTheOtherSide)
{
    ScriptedDraws draws({0.9, 0.05});
    EXPECT_EQ(sampleTarget({0.3, 0.22, TravelFacing::left, false, false}, draws.draw()), 1.0);
    ScriptedDraws back({0.9, 0.05});
    EXPECT_EQ(sampleTarget({0.7, 0.22, TravelFacing::left, false, false}, back.draw()), 0.0);
}

TEST(TravelTarget, ATargetOnABandEdgeIsDrawnAgain)
{
    const auto bands = avoidedBands(std::nullopt, 0, {}, {});
    // Near the left end, facing right: 0.27...1; the first draw lands on 1/3 exactly.
    const double third = 1.0 / 3.0;
    ScriptedDraws draws({(third - 0.27) / 0.73, 0.9});
    const double target = nextTarget({0.05, 0.22, TravelFacing::right, false, false}, bands, draws.draw());
    EXPECT_EQ(draws.ranges.size(), 2u);
    EXPECT_GT(target, 2.0 / 3.0);
}

TEST(TravelTarget, FourDrawsInABandEndAtTheNearestAllowedPoint)
{
    const auto bands = avoidedBands(std::nullopt, 0, {}, {});
    ScriptedDraws draws({0.4, 0.4, 0.4, 0.4});
    const double target = nextTarget({0.05, 0.22, TravelFacing::right, false, false}, bands, draws.draw());
    EXPECT_EQ(draws.ranges.size(), 4u);
    for (const auto& band : bands)
        EXPECT_FALSE(band.contains(target)) << target;
    EXPECT_GE(std::abs(target - 0.05), 0.22);
}

TEST(TravelTarget, TheFrontWindowsMiddleThirdIsAvoided)
{
    // A window 600 wide centred at x 700 of a display starting at x 100: its middle third is
    // 500...700 on the stage.
    const QSizeF stage{1200, 600};
    const QSizeF avatar{200, 200};
    const auto bands = avoidedBands(QRectF(400, 100, 600, 400), 100, stage, avatar);
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0], (DesktopProgressBand{1.0 / 3.0, 2.0 / 3.0}));
    EXPECT_NEAR(bands[1].lower, DesktopStageMath::progress(500, stage, avatar), 1e-9);
    EXPECT_NEAR(bands[1].upper, DesktopStageMath::progress(700, stage, avatar), 1e-9);
    EXPECT_EQ(avoidedBands(QRectF(400, 100, 0, 400), 100, stage, avatar).size(), 1u);
}

struct PaceCase
{
    const char* name;
    double distance;
    CompanionContextCategory category;
    bool recentShift;
    PaceChances chances;
};

class PaceChancesByContext : public ::testing::TestWithParam<PaceCase>
{
};

TEST_P(PaceChancesByContext, FollowTheTable)
{
    const auto& row = GetParam();
    EXPECT_EQ(paceChances(row.distance, row.category, row.recentShift), row.chances);
}

using TravelCategory = CompanionContextCategory;
INSTANTIATE_TEST_SUITE_P(
    Cases, PaceChancesByContext,
    ::testing::Values(PaceCase{"musicWithoutShift", 0.6, TravelCategory::music, false, {0, 0.1}},
                      PaceCase{"musicLongAfterAShift", 0.95, TravelCategory::music, true, {0.01, 0.1}},
                      PaceCase{"musicShort", 0.3, TravelCategory::music, true, {0, 0.04}},
                      PaceCase{"interactiveRecentFar", 0.9, TravelCategory::interactive, true, {0.03, 0.12}},
                      PaceCase{"interactiveQuiet", 0.9, TravelCategory::interactive, false, {0.01, 0.12}},
                      PaceCase{"messagingFar", 0.7, TravelCategory::messaging, false, {0, 0.04}},
                      PaceCase{"browserNear", 0.5, TravelCategory::browser, false, {0, 0.012}},
                      PaceCase{"unknownFar", 0.8, TravelCategory::unknown, false, {0, 0.02}},
                      PaceCase{"codingFar", 0.71, TravelCategory::coding, true, {0, 0.025}},
                      PaceCase{"meetingNear", 0.7, TravelCategory::meeting, false, {0, 0.01}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TravelPace, TheDrawPicksRunThenTrotThenWalk)
{
    const PaceChances chances{0.03, 0.12};
    EXPECT_EQ(paceForDraw(chances, 0.0), DesktopTravelPace::run);
    EXPECT_EQ(paceForDraw(chances, 0.03), DesktopTravelPace::trot);
    EXPECT_EQ(paceForDraw(chances, 0.149), DesktopTravelPace::trot);
    EXPECT_EQ(paceForDraw(chances, 0.15), DesktopTravelPace::walk);
    EXPECT_EQ(paceForDraw(chances, 1.0), DesktopTravelPace::walk);
}

} // namespace
} // namespace plumora
