#include "EmojiTestPacks.h"
#include "PlumoraApp/Social/Emoji/FriendEmojiSendMotionTimes.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

namespace Times = FriendEmojiSendMotionTimes;
using Variant = PlumoraFriendEmojiPackRouting::TravelVariant;
constexpr double kSendTimeTolerance = 1e-9;

TEST(FriendEmojiSendTimes, DepartureRunsFromHomeToJustBeyondTheNearerSide)
{
    struct Row
    {
        const char* what;
        std::optional<Variant> variant;
        double home;
        double departure;
    };
    const Row rows[] = {
        {"a walk of speed 1 from 0.8", Variant{DesktopTravelPace::walk, movementVariant("w", 1)}, 0.8, 2.508},
        {"a run of speed 1 from 0.95 is raised to the floor",
         Variant{DesktopTravelPace::run, movementVariant("r", 1)}, 0.95, 0.82},
        {"a speed of 0.05 counts as 0.18", Variant{DesktopTravelPace::trot, movementVariant("t", 0.05)}, 0.3,
         0.48 * 5.0 / 0.18},
        {"no travel variant", std::nullopt, 0.3, 1.05},
    };
    for (const Row& row : rows)
        EXPECT_NEAR(Times::departureDuration(row.variant, row.home), row.departure, kSendTimeTolerance)
            << row.what;
}

TEST(FriendEmojiSendTimes, TheMiddleExitsRight)
{
    EXPECT_EQ(Times::exitFacing(0.5), DesktopCompanionFacing::right);
    EXPECT_EQ(Times::exitFacing(0.49), DesktopCompanionFacing::left);
}

TEST(FriendEmojiSendTimes, TheDepartingClipsNameChoosesThePaceElseTheWalk)
{
    CompanionAnimationSetManifest set;
    set.movement.walk = {movementVariant("walk_a", 1)};
    set.movement.trot = {movementVariant("trot_a", 1)};
    const CompanionPack noRun = emojiTestPack("zuva", set);
    EXPECT_EQ(Times::travelVariant(&noRun, QStringLiteral("zuva_running_off"))->first,
              DesktopTravelPace::walk)
        << "an empty run list falls to the walk";
    EXPECT_EQ(Times::travelVariant(&noRun, QStringLiteral("zuva_trotting_off"))->first,
              DesktopTravelPace::trot);
    EXPECT_EQ(Times::travelVariant(&noRun, std::nullopt)->first, DesktopTravelPace::walk);
    set.movement.run = {movementVariant("run_a", 1)};
    const CompanionPack runner = emojiTestPack("zuva", set);
    EXPECT_EQ(Times::travelVariant(&runner, QStringLiteral("zuva_running_off"))->second.animation,
              QStringLiteral("run_a"));
    EXPECT_FALSE(Times::travelVariant(nullptr, QStringLiteral("x_running")));
}

TEST(FriendEmojiSendTimes, TurnAndPickupHaveTheirFloorsAndFallbacks)
{
    EXPECT_EQ(Times::turnDuration(false, 1.0), 0);
    EXPECT_NEAR(Times::turnDuration(true, std::nullopt), 0.48, kSendTimeTolerance);
    EXPECT_NEAR(Times::turnDuration(true, 0.0), 0.34, kSendTimeTolerance)
        << "a clip the scene lacks measures 0";
    EXPECT_NEAR(Times::turnDuration(true, 2.5), 1.6, kSendTimeTolerance);
    EXPECT_NEAR(Times::pickupDuration(std::nullopt), 0.55, kSendTimeTolerance);
    EXPECT_NEAR(Times::pickupDuration(0.0), 0.55, kSendTimeTolerance);
    EXPECT_NEAR(Times::pickupDuration(1.2), 1.2, kSendTimeTolerance);
    EXPECT_NEAR(Times::holdSeconds(0, 0.55, 1.05), 0.55 + 1.05 + 3.0 + 1.05 + 0.25, kSendTimeTolerance);
}

} // namespace
} // namespace plumora::testing
