// A new person's first run and the launches after it: signing up brings the companion without a
// restart, and what they chose comes back at the next launch, with or without a Secret Service.

#include "Journeys/Journey.h"

#include "TestSupport/EventLoopWait.h"

#include <X11/keysym.h>

namespace plumora::testing {
namespace {

constexpr int firstCompanionRow = 0;  // Mochi
constexpr int secondCompanionRow = 1; // Tansy

TEST_F(Journey, SigningUpBringsTheCompanionWithoutARestartAndTheTrayTicksIt)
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
    EXPECT_TRUE(menuRowTicked(*companions, firstCompanionRow)) << "the companion shown is not ticked";
    EXPECT_FALSE(menuRowTicked(*companions, secondCompanionRow)) << "a companion not shown is ticked";
    closeMenus();
}

// Whether the desktop offers a Secret Service: without one the program keeps its secrets in a
// private file and must bring back the same things.
class RelaunchJourney : public Journey, public ::testing::WithParamInterface<bool>
{
protected:
    JourneyDesktop::Options desktopOptions() const override { return {.secretService = GetParam()}; }
};

TEST_P(RelaunchJourney, BringsBackTheSessionTheCompanionItsPlacementAndTheChat)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(signUp(m_account));
    ASSERT_TRUE(waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_in")));
    closePanel();
    ASSERT_TRUE(waitForCompanion());

    ASSERT_NO_FATAL_FAILURE(chooseCompanionFromTray(secondCompanionRow));
    ASSERT_TRUE(waitForEventWith(QStringLiteral("companion_switched"), "companion_id", "tansy"))
        << "the second companion did not load";
    m_model->queueCompletion(
        ChatCompletionScript::text({QStringLiteral("A blue kite, "), QStringLiteral("noted.")}));
    ASSERT_TRUE(openComposer()) << "the composer did not open";
    sendChatMessage(QStringLiteral("Remember the blue kite"));
    ASSERT_TRUE(waitForEvent(QStringLiteral("chat"), QStringLiteral("chat_stream_complete")));
    ASSERT_TRUE(waitUntil([&] { return !chatChunks().isEmpty(); }, stepTimeout))
        << "the turn was not written";
    m_hands->tap(XK_Escape);
    ASSERT_NO_FATAL_FAILURE(togglePlacementFromTray());
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("settled into the notch")))
        << "the companion did not go to the top panel";

    ASSERT_NO_FATAL_FAILURE(relaunch());
    // Signed in from the stored session: the companion comes back without the panel.
    EXPECT_TRUE(waitForCompanion(launchTimeout)) << "the session or the companion did not come back";
    EXPECT_TRUE(waitForEventWith(QStringLiteral("The companion scene loaded"), "pack", "tansy"))
        << "the companion chosen before is not the one that came back";
    EXPECT_TRUE(waitForFigureInTopPanel()) << "the companion is not back in the top panel";
    if (const auto menu = openTrayMenu()) {
        const auto companions = hoverMenuRow(*menu, static_cast<int>(TrayMenuRow::companion));
        EXPECT_TRUE(companions && menuRowTicked(*companions, secondCompanionRow))
            << "the tray does not tick the companion";
        closeMenus();
    }

    // The history came back: the next turn sends the earlier one to the model.
    ASSERT_NO_FATAL_FAILURE(togglePlacementFromTray());
    m_model->queueCompletion(ChatCompletionScript::text({QStringLiteral("The blue kite.")}));
    ASSERT_TRUE(openComposer()) << "the composer did not open after the relaunch";
    sendChatMessage(QStringLiteral("What did I tell you?"));
    ASSERT_TRUE(waitUntil([&] { return m_model->completionBodies().size() == 2; }, stepTimeout));
    EXPECT_NE(m_model->completionBodies().back().dump().find("Remember the blue kite"), std::string::npos)
        << "the earlier turn is not in the history sent with the next one";
}

INSTANTIATE_TEST_SUITE_P(Journeys, RelaunchJourney, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "withASecretService" : "withoutASecretService";
                         });

} // namespace
} // namespace plumora::testing
