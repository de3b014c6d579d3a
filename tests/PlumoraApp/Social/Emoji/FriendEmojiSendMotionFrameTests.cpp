// One frame of the send motion at chosen instants: the eased walk off and back, the exit side,
// the drop to the courier's walk line, the badge's hop and where it shows, and the facings.

#include "PlumoraApp/Social/Emoji/FriendEmojiSendMotionFrame.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

namespace Motion = FriendEmojiSendMotionFrame;
using SendPhase = PlumoraFriendEmojiSendPhase;
using Facing = DesktopCompanionFacing;

PlumoraFriendEmojiSendMotionState motionIn(SendPhase phase, Facing exit = Facing::right)
{
    PlumoraFriendEmojiSendMotionState m;
    m.phase = phase;
    m.initialFacing = Facing::left;
    m.exitFacing = exit;
    m.turnDuration = 0.4;
    m.pickupDuration = 0.82;
    m.departureDuration = 2;
    m.awayDuration = 3;
    m.returnDuration = 2;
    return m;
}

Motion::Geometry stageOf(std::optional<QString> pack = QStringLiteral("mochi"))
{
    Motion::Geometry g;
    g.homeOrigin = QPointF(500, 600);
    g.homeShadowCenter = QPointF(550, 693);
    g.footCenterCorrection = 3;
    g.shadowScale = 1;
    g.avatarSize = QSizeF(100, 100);
    g.shadowSize = QSizeF(70, 22);
    g.stageSize = QSizeF(800, 700);
    g.placement.packID = std::move(pack);
    g.placement.figureSize = QSizeF(80, 80);
    // The courier's bottom edge is 20 points below the resting figure's.
    g.placement.figureOriginY = 640;
    return g;
}

TEST(EmojiSendMotionCurves, DepartureStartsFromRestAndReturnComesToRest)
{
    struct Row
    {
        double t;
        double departure;
        double ret;
    };
    for (const Row row :
         {Row{0.16, 0.047619, 0.190476}, Row{0.32, 0.190476, 0.380952}, Row{0.5, 0.404762, 0.595238},
          Row{0.68, 0.619048, 0.809524}, Row{0.84, 0.809524, 0.952381}}) {
        EXPECT_NEAR(Motion::displacement(motionIn(SendPhase::departing), row.t * 2), row.departure, 1e-6)
            << row.t;
        EXPECT_NEAR(Motion::displacement(motionIn(SendPhase::returning), row.t * 2), row.ret, 1e-6) << row.t;
    }
    EXPECT_DOUBLE_EQ(Motion::braking(1), 1);
    EXPECT_NEAR(Motion::braking(0.68), Motion::braking(0.6800001), 1e-6) << "continuous at the threshold";
}

TEST(EmojiSendMotionCurves, APhaseOfNoDurationShowsItsEnd)
{
    auto departing = motionIn(SendPhase::departing);
    departing.departureDuration = 0;
    const auto out = Motion::frame(departing, stageOf(), 0);
    EXPECT_DOUBLE_EQ(out.figureOrigin.x(), 800 + 60);
    EXPECT_DOUBLE_EQ(out.travelYOffset, 20);

    auto returning = motionIn(SendPhase::returning);
    returning.returnDuration = 0;
    const auto home = Motion::frame(returning, stageOf(), 0);
    EXPECT_DOUBLE_EQ(home.figureOrigin.x(), 500);
    EXPECT_DOUBLE_EQ(home.travelYOffset, 0);
}

TEST(EmojiSendMotionFrame, LeavesThroughTheNearerSide)
{
    auto left = motionIn(SendPhase::departing, Facing::left);
    auto g = stageOf();
    EXPECT_DOUBLE_EQ(Motion::frame(left, g, 2).figureOrigin.x(), -110);
    EXPECT_DOUBLE_EQ(Motion::frame(motionIn(SendPhase::departing), g, 2).figureOrigin.x(), 860);
    EXPECT_DOUBLE_EQ(Motion::frame(motionIn(SendPhase::returning), g, 0).figureOrigin.x(), 860);
}

TEST(EmojiSendMotionFrame, SettlesOntoTheWalkLineAndRisesBack)
{
    const auto g = stageOf();
    struct Row
    {
        const char* name;
        SendPhase phase;
        double elapsed;
        double offset;
    };
    const Row rows[] = {
        {"turningStaysOnTheFloor", SendPhase::turning, 0.2, 0},
        {"pickingUpStaysOnTheFloor", SendPhase::pickup, 0.4, 0},
        {"halfWayDownAtFifteenPercentOfTheWalk", SendPhase::departing, 0.3, 10},
        {"fullAtThirtyPercentOfTheWalk", SendPhase::departing, 0.6, 20},
        {"fullForTheFirstSeventyPercentOfTheReturn", SendPhase::returning, 1.4, 20},
        {"halfWayUpAtEightyFivePercent", SendPhase::returning, 1.7, 10},
        {"backOnTheFloorAtTheEnd", SendPhase::returning, 2, 0},
    };
    for (const Row& row : rows)
        EXPECT_NEAR(Motion::frame(motionIn(row.phase), g, row.elapsed).travelYOffset, row.offset, 1e-9)
            << row.name;
}

TEST(EmojiSendMotionFrame, TheBadgeHopsDuringThePickupAndShowsOnlyUntilTheFigureLeaves)
{
    const auto g = stageOf();
    const auto half = Motion::frame(motionIn(SendPhase::pickup), g, 0.41);
    EXPECT_NEAR(half.emojiLift, 8, 1e-12);
    EXPECT_NEAR(Motion::frame(motionIn(SendPhase::pickup), g, 0).emojiLift, 0, 1e-12);
    EXPECT_NEAR(Motion::frame(motionIn(SendPhase::pickup), g, 0.82).emojiLift, 0, 1e-12);
    EXPECT_EQ(half.badgeOrigin, QPointF(500 + 54, 600 + 14 - 8));

    const std::pair<SendPhase, bool> shown[] = {{SendPhase::turning, false},
                                                {SendPhase::pickup, true},
                                                {SendPhase::departing, true},
                                                {SendPhase::away, false},
                                                {SendPhase::returning, false}};
    for (const auto& [phase, badge] : shown)
        EXPECT_EQ(Motion::frame(motionIn(phase), g, 0.1).badgeShown, badge) << rawValue(phase).toStdString();
}

TEST(EmojiSendMotionFrame, AwayDrawsNothing)
{
    const auto away = Motion::frame(motionIn(SendPhase::away), stageOf(), 1);
    EXPECT_FALSE(away.drawn);
    EXPECT_FALSE(away.badgeShown);
}

TEST(EmojiSendMotionFrame, FacesPerPhaseAndDoruShiftsElevenLeftFacingRight)
{
    EXPECT_EQ(Motion::facing(motionIn(SendPhase::turning)), Facing::left);
    EXPECT_EQ(Motion::facing(motionIn(SendPhase::pickup)), Facing::right);
    EXPECT_EQ(Motion::facing(motionIn(SendPhase::departing)), Facing::right);
    EXPECT_EQ(Motion::facing(motionIn(SendPhase::returning)), Facing::left);

    const auto doru = Motion::frame(motionIn(SendPhase::pickup), stageOf(QStringLiteral("doru")), 0.41);
    const auto other = Motion::frame(motionIn(SendPhase::pickup), stageOf(), 0.41);
    EXPECT_DOUBLE_EQ(doru.figureOrigin.x() - other.figureOrigin.x(), -11);
    EXPECT_DOUBLE_EQ(doru.badgeOrigin.x() - other.badgeOrigin.x(), -11);
    EXPECT_DOUBLE_EQ(doru.shadowCenter.x() - other.shadowCenter.x(), -11);
    EXPECT_DOUBLE_EQ(other.shadowCenter.x(), 550 + 3);
}

TEST(EmojiSendMotionFrame, TheWalkCycleAdvancesWithTheEasedDisplacement)
{
    const auto departing = motionIn(SendPhase::departing);
    EXPECT_NEAR(Motion::figureTimelineSeconds(departing, 100.32, 100, 0.32), 100 + 0.047619 * 2, 1e-6);
    EXPECT_DOUBLE_EQ(Motion::figureTimelineSeconds(motionIn(SendPhase::pickup), 100.32, 100, 0.32), 100.32);
    EXPECT_DOUBLE_EQ(Motion::figureTimelineSeconds(departing, 99, 100, -1), 100)
        << "a render date before the phase counts as its start";
}

} // namespace
} // namespace plumora::testing
