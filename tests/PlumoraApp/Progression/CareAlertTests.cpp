#include "ProgressionTestWorld.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class CareAlert : public VirtualClockTest
{
protected:
    CareAlert() { clock.setWallTime(localTime(10)); }

    // Moves the stored care as an update does, so the alerts follow.
    void changeCare(const QString& companionID, qint64 care)
    {
        world.userState.updateCompanionCareState(
            companionID, [care](PlumoraCompanionCareState& state) { state.care = care; });
    }
    bool awaitingRescue(const QString& companionID) const
    {
        return world.userState.companionsAwaitingRescue().contains(companionID);
    }

    ProgressionTestWorld world{clock};
    QSignalSpy warnings{&world.careAlerts, &CareAlerts::careWarningDue};
};

TEST_F(CareAlert, ADropBelowThirtyWarnsOncePerStay)
{
    changeCare(kPip, 30);
    changeCare(kPip, 29);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings[0], (QVariantList{"plumora.care-warning.pip", "Your companion needs you",
                                         "Pip is feeling neglected. Drop in to feed or pat."}));
    EXPECT_EQ(world.userState.careWarningLastSentByCompanionID().at(kPip), ReferenceDate(clock.now()));
    changeCare(kPip, 12);
    EXPECT_EQ(warnings.size(), 1) << "staying between 5 and 29 warns no further";
}

TEST_F(CareAlert, ClimbingBackClearsTheStampSoTheNextDropWarnsAtOnce)
{
    changeCare(kPip, 29);
    advanceSeconds(3600);
    changeCare(kPip, 32);
    EXPECT_FALSE(world.userState.careWarningLastSentByCompanionID().contains(kPip));
    changeCare(kPip, 28);
    EXPECT_EQ(warnings.size(), 2);
}

TEST_F(CareAlert, AStampWithinTheDayHoldsTheWarningBack)
{
    world.userState.setCareWarningLastSentByCompanionID({{kPip, ReferenceDate(clock.now().addSecs(-86399))}});
    changeCare(kPip, 29);
    EXPECT_EQ(warnings.size(), 0);
    world.userState.setCareWarningLastSentByCompanionID({{kPip, ReferenceDate(clock.now().addSecs(-86400))}});
    changeCare(kPip, 40);
    world.userState.setCareWarningLastSentByCompanionID({{kPip, ReferenceDate(clock.now().addSecs(-86400))}});
    changeCare(kPip, 20);
    EXPECT_EQ(warnings.size(), 1);
}

TEST_F(CareAlert, TheRescueRangeSetsTheStatusAndLeavesWithTheClimb)
{
    changeCare(kPip, 5);
    changeCare(kPip, 4);
    EXPECT_TRUE(awaitingRescue(kPip));
    EXPECT_EQ(world.status.statusMessage(), "Pip is feeling alone — your friends have been notified.");
    changeCare(kPip, 5);
    EXPECT_FALSE(awaitingRescue(kPip));

    changeCare(kPip, 4);
    changeCare(kPip, 35);
    EXPECT_FALSE(awaitingRescue(kPip));
    EXPECT_FALSE(world.userState.careWarningLastSentByCompanionID().contains(kPip));
}

TEST_F(CareAlert, OneFallCanWarnAndCallForRescue)
{
    changeCare(kTansy, 31);
    changeCare(kTansy, 3);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings[0][2], "Your companion is feeling neglected. Drop in to feed or pat.")
        << "no loaded pack names Tansy";
    EXPECT_TRUE(awaitingRescue(kTansy));
    EXPECT_EQ(world.status.statusMessage(),
              "Your companion is feeling alone — your friends have been notified.");
}

} // namespace
} // namespace plumora::testing
