#include "PlumoraApp/Social/Friends/FriendChoreographyWindDown.h"
#include "PlumoraApp/Social/Friends/FriendDevHooks.h"
#include "TestSupport/VirtualClockTest.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// A desktop figure whose activity the test ends or keeps going.
class ScriptedFigure final : public FriendChoreographyFigure
{
public:
    bool livesOnDesktop() const override { return onDesktop; }
    bool inPhasedActivityWithExit() const override { return activityWithExit; }
    bool seatedWithStandUp() const override { return seated; }
    bool baseIsPhasedActivityWindDown() const override { return leaving; }
    std::optional<QString> restingPoseExitAnimationName() const override { return std::nullopt; }
    void windDownDesktopPhasedActivity() override { ++windDownRequests; }

    bool onDesktop = true;
    bool activityWithExit = false;
    bool seated = false;
    bool leaving = false;
    int windDownRequests = 0;
};

class ChoreographyWindDown : public VirtualClockTest
{
protected:
    ScriptedFigure figure;
    FriendChoreographyWindDown windDown{{.clock = clock, .figure = figure}};
};

TEST_F(ChoreographyWindDown, TheReasonFollowsWhatTheFigureIsDoing)
{
    struct Case
    {
        bool onDesktop, activityWithExit, seated, leaving, waits;
    };
    const Case cases[] = {
        {true, false, false, false, false}, {true, true, false, false, true},
        {true, false, true, false, true},   {true, false, false, true, true},
        {false, true, true, true, false},
    };
    for (const Case& each : cases) {
        figure.onDesktop = each.onDesktop;
        figure.activityWithExit = each.activityWithExit;
        figure.seated = each.seated;
        figure.leaving = each.leaving;
        EXPECT_EQ(windDown.friendChoreographyActivityWindDownReason(),
                  each.waits ? std::optional<QString>(QStringLiteral("activity-wind-down")) : std::nullopt)
            << each.onDesktop << each.activityWithExit << each.seated << each.leaving;
    }
}

TEST_F(ChoreographyWindDown, AFreeOrNotchedFigureAsksNothingAndStartsNoWait)
{
    windDown.beginFriendChoreographyActivityWindDownIfNeeded();
    figure.onDesktop = false;
    figure.activityWithExit = true;
    windDown.beginFriendChoreographyActivityWindDownIfNeeded();
    EXPECT_EQ(figure.windDownRequests, 0);
    EXPECT_FALSE(windDown.isWaiting());
}

TEST_F(ChoreographyWindDown, TheWaitEndsWithinAPollOfTheActivityEnding)
{
    figure.activityWithExit = true;
    windDown.beginFriendChoreographyActivityWindDownIfNeeded();
    EXPECT_EQ(figure.windDownRequests, 1);
    EXPECT_TRUE(windDown.isWaiting());
    advanceSeconds(1.0);
    figure.activityWithExit = false;
    EXPECT_TRUE(windDown.isWaiting());
    advanceSeconds(0.3);
    EXPECT_FALSE(windDown.isWaiting());
}

TEST_F(ChoreographyWindDown, AFigureThatCannotWindDownIsGivenUpOnAfter24Seconds)
{
    // Perched on a window, the activities decline: the reason stays.
    figure.seated = true;
    windDown.beginFriendChoreographyActivityWindDownIfNeeded();
    advanceSeconds(23.8);
    EXPECT_TRUE(windDown.isWaiting());
    advanceSeconds(0.5);
    EXPECT_FALSE(windDown.isWaiting());
    EXPECT_EQ(figure.windDownRequests, 1) << "no retry of its own";
}

TEST_F(ChoreographyWindDown, ASecondCallAsksAgainButWaitsOnce)
{
    figure.activityWithExit = true;
    windDown.beginFriendChoreographyActivityWindDownIfNeeded();
    advanceSeconds(10);
    windDown.beginFriendChoreographyActivityWindDownIfNeeded();
    EXPECT_EQ(figure.windDownRequests, 2);
    // The first call's deadline holds: a second wait would run to 34 s.
    advanceSeconds(14.5);
    EXPECT_FALSE(windDown.isWaiting());
}

TEST_F(ChoreographyWindDown, TheResetEndsTheWait)
{
    figure.activityWithExit = true;
    windDown.beginFriendChoreographyActivityWindDownIfNeeded();
    windDown.reset();
    EXPECT_FALSE(windDown.isWaiting());
    advanceSeconds(30);
    EXPECT_FALSE(windDown.isWaiting());
}

TEST(DevFriendGiftPreviewPreset, OnlyTheFiveRawValuesNameAStep)
{
    using Preset = PlumoraDevFriendGiftPreviewPreset;
    EXPECT_EQ(allCases<Preset>.size(), 5u);
    for (const char* raw : {"notification", "delivering", "boxReady", "reveal", "queue"}) {
        const std::optional<Preset> preset = fromRawValue<Preset>(QString::fromLatin1(raw));
        ASSERT_TRUE(preset) << raw;
        EXPECT_EQ(rawValue(*preset), QString::fromLatin1(raw));
    }
    for (const char* other : {"Reveal", "", "box_ready"})
        EXPECT_FALSE(fromRawValue<Preset>(QString::fromLatin1(other))) << other;
}

} // namespace
} // namespace plumora::testing
