// A new person's first run and the launches after it: signing up brings the companion without a
// restart, and what they chose comes back at the next launch, with or without a Secret Service.

#include "Journeys/JourneyTest.h"

namespace plumora::testing {
namespace {

TEST_F(JourneyTest, SigningUpBringsTheCompanionWithoutARestartAndTheTrayTicksIt)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    EXPECT_FALSE(companionShown()) << "a guest has no companion on the desktop";

    ASSERT_NO_FATAL_FAILURE(signUp(m_account));
    ASSERT_TRUE(waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_in")))
        << "the sign-up did not sign in";
    closePanel();
    ASSERT_TRUE(waitForCompanion()) << "no companion came after signing up";

    const auto menu = openTrayMenu();
    ASSERT_TRUE(menu) << "the tray's menu did not open";
    const auto companions = hoverMenuRow(*menu, static_cast<int>(TrayMenuRow::companion));
    ASSERT_TRUE(companions) << "the Companion submenu did not open";
    EXPECT_TRUE(menuRowTicked(*companions, 0)) << "the companion shown is not ticked";
    EXPECT_FALSE(menuRowTicked(*companions, 1)) << "a companion not shown is ticked";
    closeMenus();
}

} // namespace
} // namespace plumora::testing
