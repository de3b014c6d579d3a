#include "PlumoraApp/Desktop/DesktopPartsHarness.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/PlacementTestParts.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class PlacementScale : public DesktopPartsTest
{
protected:
    PlacementScale() { selectPack(desktopTestPack("mossy", "Mossy")); }

    PlacementTestParts placementParts{*this};
    PlacementModel placement{placementParts.parts()};
};

struct ScaleCase
{
    const char* name;
    double from;
    double requested;
    double expected;
    const char* presence;
    const char* status;
};

class PlacementScaleChange : public PlacementScale, public ::testing::WithParamInterface<ScaleCase>
{
};

TEST_P(PlacementScaleChange, ClampsAnnouncesAndHoldsTheFigure)
{
    const auto& c = GetParam();
    stage.setDesktopCompanionScale(c.from);
    placement.setDesktopScale(c.requested, false);
    EXPECT_DOUBLE_EQ(stage.desktopCompanionScale(), c.expected);
    EXPECT_EQ(stage.desktopPresenceMessage(), QString::fromUtf8(c.presence));
    EXPECT_EQ(status.statusMessage(), QString::fromUtf8(c.status));
    EXPECT_EQ(stage.desktopInteractionHoldUntil(), secondsFromNow(1.6));
    EXPECT_EQ(fakes.journal, (QStringList{"holdDesktopPosition", "restoreDesktopIdlePose(0,0)"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, PlacementScaleChange,
                         ::testing::Values(ScaleCase{"tooLargeIsClamped", 1.5, 10, 4.8, "A little bigger.",
                                                     "Mossy is taking up more space"},
                                           ScaleCase{"tooSmallIsClamped", 2.0, 0, 1.5, "A little smaller.",
                                                     "Mossy is back to the default size"},
                                           ScaleCase{"justAboveTheThreshold", 1.5, 1.506, 1.506,
                                                     "A little bigger.", "Mossy is back to the default size"},
                                           ScaleCase{"smallerButStillLarge", 2.0, 1.74, 1.74,
                                                     "A little smaller.", "Mossy is taking up more space"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlacementScale, ATinyChangeDoesNothingAtAll)
{
    const QString statusBefore = status.statusMessage();
    placement.setDesktopScale(1.504, true);
    EXPECT_DOUBLE_EQ(stage.desktopCompanionScale(), 1.5);
    EXPECT_EQ(status.statusMessage(), statusBefore);
    EXPECT_FALSE(stage.desktopPresenceMessage());
    EXPECT_FALSE(stage.desktopInteractionHoldUntil());
    EXPECT_FALSE(stage.desktopActionMenuVisible());
}

TEST_F(PlacementScale, KeepingTheControlsShowsTheMenuAndClosesTheChat)
{
    chat.setDesktopChatExpanded(true);
    placement.setDesktopScale(3, true);
    EXPECT_TRUE(stage.desktopActionMenuVisible());
    EXPECT_FALSE(chat.desktopChatExpanded());
}

TEST_F(PlacementScale, ASignedOutUserGetsTheSignInSheetInstead)
{
    fakes.access.unlocked = false;
    placement.setDesktopScale(3, false);
    ASSERT_EQ(fakes.registrationGate.presented.size(), 1u);
    EXPECT_EQ(fakes.registrationGate.presented.front(), QStringLiteral("Create an account to resize Mossy."));
    EXPECT_DOUBLE_EQ(stage.desktopCompanionScale(), 1.5);
}

TEST_F(PlacementScale, AResizeDuringAReminderRestOnlyRestsAgain)
{
    scene.updateState([this](CompanionRuntimeState& state) {
        state.queuedReminder =
            ReminderItem{QUuid::createUuid(), QStringLiteral("Stretch"), std::nullopt, clock.now()};
    });
    placement.setDesktopScale(3, false);
    EXPECT_DOUBLE_EQ(stage.desktopCompanionScale(), 1.5);
    EXPECT_EQ(status.statusMessage(), QStringLiteral("Tap Mossy to wake them."));
}

TEST_F(PlacementScale, APacksDisplayScaleMultipliesTheFigure)
{
    const auto sized = [](double displayScale) {
        return desktopTestPack("big", "Big",
                               {{"display",
                                 {{"defaultSkin", "default"},
                                  {"scale", displayScale},
                                  {"hitboxSize", {{"x", 1}, {"y", 1}}},
                                  {"hitboxOffset", {{"x", 0}, {"y", 0}}}}}});
    };
    const CompanionPack standard = sized(0.25);
    const CompanionPack doubled = sized(0.5);
    EXPECT_EQ(placement.desktopAvatarSize(&standard), QSizeF(252, 282));
    EXPECT_EQ(placement.desktopAvatarSize(&doubled), QSizeF(504, 564));
    EXPECT_EQ(placement.desktopAvatarSize(nullptr), QSizeF(252, 282));
    selectPack(doubled);
    EXPECT_DOUBLE_EQ(placement.effectiveDesktopCompanionScale(), 3.0);
}

} // namespace
} // namespace plumora::testing
