#include "PlumoraApp/Desktop/Locomotion/DesktopGagBracket.h"

#include "PlumoraApp/Desktop/DesktopPartsHarness.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

using testing::Journal;

class GagBracket : public testing::DesktopPartsTest
{
public:
    GagBracket() { placeIn(CompanionPlacement::desktop); }

    DesktopGagBracket bracket{{.stage = stage,
                               .scene = scene,
                               .beats = nullptr,
                               .eventAudio = nullptr,
                               .settling = fakes.locomotion}};
};

TEST_F(GagBracket, BeginTakesANewSequenceAndStopsTheFigure)
{
    const std::uint64_t before = stage.desktopMotionSequenceID();
    stage.stageDesktopCursorAttentionPose(DesktopCursorAttentionPose::left, clock.now());
    stage.setDesktopCursorAttentionPose(DesktopCursorAttentionPose::right);
    stage.setDesktopResponseAnimationExpiresAt(secondsFromNow(3));

    const std::uint64_t gagSequence = bracket.beginDesktopGagBase();

    EXPECT_EQ(gagSequence, before + 1);
    EXPECT_EQ(stage.desktopMotionSequenceID(), gagSequence);
    EXPECT_EQ(fakes.journal, Journal{"holdDesktopPosition"});
    EXPECT_EQ(stage.desktopCursorAttentionPose(), std::nullopt);
    EXPECT_EQ(stage.desktopCursorAttentionStagedPose(), std::nullopt);
    EXPECT_EQ(stage.desktopCursorAttentionStagedAt(), std::nullopt);
    EXPECT_EQ(stage.desktopResponseAnimationExpiresAt(), std::nullopt);
}

TEST_F(GagBracket, SettleRestoresTheIdlePoseAndRunsTheFollowUp)
{
    const std::uint64_t gagSequence = bracket.beginDesktopGagBase();
    fakes.journal.clear();
    bool followedUp = false;

    bracket.settleDesktopGagIdleIfCurrent(gagSequence, true, [&] { followedUp = true; });

    EXPECT_EQ(fakes.journal, Journal{"restoreDesktopIdlePose(1,0)"});
    EXPECT_TRUE(followedUp);
}

struct SettleRefusal
{
    const char* name;
    std::function<void(testing::DesktopPartsTest&)> arrange;
};

class GagSettleRefusals : public testing::DesktopPartsTest,
                          public ::testing::WithParamInterface<SettleRefusal>
{
};

// Whatever took the figure since keeps it: nothing is restored and the follow-up never runs.
TEST_P(GagSettleRefusals, LeaveTheFigureAlone)
{
    placeIn(CompanionPlacement::desktop);
    DesktopGagBracket bracket{{.stage = stage,
                               .scene = scene,
                               .beats = nullptr,
                               .eventAudio = nullptr,
                               .settling = fakes.locomotion}};
    const std::uint64_t gagSequence = bracket.beginDesktopGagBase();
    GetParam().arrange(*this);
    fakes.journal.clear();
    bool followedUp = false;

    bracket.settleDesktopGagIdleIfCurrent(gagSequence, false, [&] { followedUp = true; });

    EXPECT_TRUE(fakes.journal.isEmpty()) << fakes.journal.join(", ").toStdString();
    EXPECT_FALSE(followedUp);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GagSettleRefusals,
    ::testing::Values(
        SettleRefusal{"companionLivesInTheNotch",
                      [](testing::DesktopPartsTest& t) { t.placeIn(CompanionPlacement::notch); }},
        SettleRefusal{"aPauseTookTheFigure",
                      [](testing::DesktopPartsTest& t) { t.stage.beginDesktopMotionSequence(); }},
        SettleRefusal{"userDragsTheFigure",
                      [](testing::DesktopPartsTest& t) { t.stage.setDesktopIsDragging(true); }},
        SettleRefusal{"figureIsAirborne",
                      [](testing::DesktopPartsTest& t) { t.stage.setDesktopIsAirborne(true); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GagBracket, TheEarlierOfTwoGagsSettlesNothing)
{
    const std::uint64_t first = bracket.beginDesktopGagBase();
    const std::uint64_t second = bracket.beginDesktopGagBase();
    fakes.journal.clear();

    bracket.settleDesktopGagIdleIfCurrent(first, false);
    EXPECT_TRUE(fakes.journal.isEmpty());
    bracket.settleDesktopGagIdleIfCurrent(second, false);
    EXPECT_EQ(fakes.journal, Journal{"restoreDesktopIdlePose(0,0)"});
}

TEST_F(GagBracket, CancelDoesNothingToTheFigure)
{
    bracket.cancelActiveDesktopGags();
    EXPECT_TRUE(fakes.journal.isEmpty());
}

} // namespace
} // namespace plumora
