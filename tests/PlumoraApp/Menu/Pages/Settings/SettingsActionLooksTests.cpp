#include "PlumoraApp/DesignSystem/PlumoraChrome.h"
#include "PlumoraApp/Menu/Pages/Settings/SettingsActionLooks.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

struct EditIconCase
{
    const char* name;
    const char* draft;
    bool focused;
    bool updatePending;
    const char* symbol;
    bool isActive;
    bool isEnabled;
};

class SettingsEditIcon : public ::testing::TestWithParam<EditIconCase>
{
};

TEST_P(SettingsEditIcon, ShowsWhetherAChangeWaits)
{
    const EditIconCase& row = GetParam();
    const SettingsButtonLook look = SettingsActionLooks::editIcon(
        QString::fromUtf8(row.draft), QStringLiteral("Ada"), row.focused, row.updatePending);
    EXPECT_EQ(look.symbol, QString::fromUtf8(row.symbol));
    EXPECT_EQ(look.isActive, row.isActive);
    EXPECT_EQ(look.isEnabled, row.isEnabled);
    EXPECT_EQ(look.tint, look.symbol == QStringLiteral("checkmark.circle.fill") ? PlumoraChrome::accentB()
                                                                                : PlumoraChrome::accentA());
}

INSTANTIATE_TEST_SUITE_P(
    Looks, SettingsEditIcon,
    ::testing::Values(
        EditIconCase{"IdlePencil", "Ada", false, false, "square.and.pencil", false, true},
        EditIconCase{"FocusedPencil", "Ada", true, false, "square.and.pencil", true, true},
        EditIconCase{"OnlyWhitespaceIsNoChange", " \n\t ", false, false, "square.and.pencil", false, true},
        EditIconCase{"EqualAfterTrimmingIsNoChange", "Ada \n", true, false, "square.and.pencil", true, true},
        EditIconCase{"ANewNameWaits", "Grace", false, false, "checkmark.circle.fill", true, true},
        EditIconCase{"ASaveRunningDisablesThePencil", "Ada", true, true, "square.and.pencil", true, false},
        EditIconCase{"ASaveRunningDisablesTheCheckMark", "Grace", false, true, "checkmark.circle.fill", true,
                     false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsSignOut, IsOffWhileAnyAccountRequestRuns)
{
    EXPECT_TRUE(SettingsActionLooks::signOutEnabled(false, false));
    EXPECT_FALSE(SettingsActionLooks::signOutEnabled(true, false));
    EXPECT_FALSE(SettingsActionLooks::signOutEnabled(false, true));
    EXPECT_FALSE(SettingsActionLooks::logOutButton(true, false).isEnabled);
    EXPECT_FALSE(SettingsActionLooks::signOutIcon(false, true).isEnabled);
}

struct UpdateCase
{
    const char* name;
    PlumoraUpdateAvailability availability;
    const char* symbol;
    const char* title;
    bool secondary;
    bool isActive;
};

class SettingsUpdateButton : public ::testing::TestWithParam<UpdateCase>
{
};

TEST_P(SettingsUpdateButton, FollowsTheUpdaterAndIsEnabledOnlyByItsCheck)
{
    const UpdateCase& row = GetParam();
    for (const bool canCheck : {true, false}) {
        const SettingsButtonLook look =
            SettingsActionLooks::checkForUpdatesButton(row.availability, canCheck);
        EXPECT_EQ(look.symbol, QString::fromUtf8(row.symbol));
        EXPECT_EQ(look.title, QString::fromUtf8(row.title));
        EXPECT_EQ(look.usesSecondaryText, row.secondary);
        EXPECT_EQ(look.isActive, row.isActive);
        EXPECT_EQ(look.isEnabled, canCheck);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Looks, SettingsUpdateButton,
    ::testing::Values(UpdateCase{"Idle", PlumoraUpdateAvailability::idle(), "arrow.trianglehead.clockwise",
                                 "Check for Updates", true, false},
                      UpdateCase{"Checking", PlumoraUpdateAvailability::checking(true),
                                 "arrow.triangle.2.circlepath.circle.fill", "Checking for Updates…", false,
                                 false},
                      UpdateCase{"NothingNewer", PlumoraUpdateAvailability::noUpdate(true),
                                 "arrow.trianglehead.clockwise", "Check for Updates", true, false},
                      UpdateCase{"Available", PlumoraUpdateAvailability::available("2.0"),
                                 "arrow.down.circle.fill", "Update Available", false, true},
                      UpdateCase{"ReadyToInstall", PlumoraUpdateAvailability::readyToInstall("2.0"),
                                 "arrow.down.circle.fill", "Restart to Update", false, true},
                      UpdateCase{"Failed", PlumoraUpdateAvailability::error("host cannot update", true),
                                 "exclamationmark.arrow.triangle.2.circlepath", "Check for Updates", true,
                                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsUpdateButton, AvailableAndReadyUseTheWarmTintCheckingAccentB)
{
    EXPECT_EQ(
        SettingsActionLooks::checkForUpdatesButton(PlumoraUpdateAvailability::available("2"), true).tint,
        PlumoraChrome::warmTint());
    EXPECT_EQ(
        SettingsActionLooks::checkForUpdatesButton(PlumoraUpdateAvailability::checking(false), true).tint,
        PlumoraChrome::accentB());
}

TEST(SettingsFeedbackToggle, OpenShowsTheWayBackActive)
{
    const SettingsButtonLook closed = SettingsActionLooks::feedbackToggle(false);
    EXPECT_EQ(closed.title, QStringLiteral("Send Feedback"));
    EXPECT_FALSE(closed.isActive);
    const SettingsButtonLook open = SettingsActionLooks::feedbackToggle(true);
    EXPECT_EQ(open.title, QStringLiteral("Settings"));
    EXPECT_EQ(open.symbol, QStringLiteral("gearshape"));
    EXPECT_TRUE(open.isActive);
}

} // namespace
} // namespace plumora
