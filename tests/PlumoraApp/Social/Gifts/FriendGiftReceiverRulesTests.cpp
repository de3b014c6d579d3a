#include "PlumoraApp/Social/Gifts/FriendGiftReceiverChoreography.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using Facing = DesktopCompanionFacing;
using Choreography = FriendGiftReceiverChoreography;

// W 1440, the receiver 168 wide, the courier 168 wide: the hand-off gap is 0.58 × 168 = 97.44,
// the entry points 108 and 1332.
TEST(FriendGiftReceiverFacing, TheCourierComesFromTheNearerEdgeUnlessTheReceiverStandsInItsWay)
{
    const struct
    {
        const char* name;
        double receiverCentre;
        Facing facing;
    } rows[] = {
        {"left half with room to the left edge", 400, Facing::left},
        {"left half within the gap of the left edge", 150, Facing::right},
        {"right half with room to the right edge", 1000, Facing::right},
        {"right half within the gap of the right edge", 1300, Facing::left},
        {"exactly the middle counts as the right half", 720, Facing::right},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Choreography::facingTowardSender(1440, row.receiverCentre, 168, 168), row.facing);
    }
}

TEST(FriendGiftReceiverRun, TheInsetLeavesTheCourierRoomAndTheRunOnlyGoesTowardItsEdge)
{
    EXPECT_DOUBLE_EQ(Choreography::runInset(1440, 168, 168), 0.2 * 1440) << "a fifth of a wide stage";
    EXPECT_DOUBLE_EQ(Choreography::runInset(600, 168, 168), 84 + 24 + 97.44 + 12)
        << "on a narrow stage, room for the courier and the hand-off";

    const struct
    {
        const char* name;
        bool fromLeft;
        double current;
        bool runs;
    } rows[] = {
        {"far from the left edge's target", true, 0.7, true},
        {"between the left edge and the target", true, 0.1, false},
        {"a little less than 0.06 short", true, 0.259, false},
        {"exactly 0.06 away", true, 0.26, true},
        {"far from the right edge's target", false, 0.2, true},
        {"between the right edge and the target", false, 0.9, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Choreography::runsToward(row.fromLeft, row.current, row.fromLeft ? 0.2 : 0.8), row.runs);
    }
}

} // namespace
} // namespace plumora::testing
