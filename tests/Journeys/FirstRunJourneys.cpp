// A new person's first run and the launches after it: signing up brings the companion without a
// restart, and what they chose comes back at the next launch, with or without a Secret Service.

#include "Journeys/Journey.h"

#include "TestSupport/EventLoopWait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    // The submenu shows before its rows are drawn.
    EXPECT_TRUE(waitUntil([&] { return menuRowTicked(*companions, firstCompanionRow); }, stepTimeout))
        << "the companion shown is not ticked";
    EXPECT_FALSE(menuRowTicked(*companions, secondCompanionRow)) << "a companion not shown is ticked";
    closeMenus();

    // Run from the build tree, the program registers nothing to start at login.
    const QString autostart = QDir::cleanPath(
        applicationSupport() + QStringLiteral("/../../../.config/autostart/fablewisp.desktop"));
    EXPECT_FALSE(QFile::exists(autostart)) << "a build tree registered itself to start at login";
    // The journal's session names the program and its build, for a report to be matched.
    const QStringList sessions = m_journal->sessions();
    ASSERT_FALSE(sessions.isEmpty());
    QFile state(applicationSupport() + QStringLiteral("/Diagnostics/Sessions/") + sessions.back() +
                QStringLiteral("/session.json"));
    ASSERT_TRUE(state.open(QIODevice::ReadOnly)) << state.fileName().toStdString();
    const Json session = parseJson(state.readAll());
    EXPECT_FALSE(session.value("bundleIdentifier", std::string()).empty());
    EXPECT_FALSE(session.value("buildVersion", std::string()).empty());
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
    if (!GetParam()) {
        // Without a keyring the secrets sit in one file only its owner reads, and the person is
        // told once that file permissions are all that protects them.
        EXPECT_TRUE(
            launchJournalHas(QStringLiteral("status"), QStringLiteral("protected by file permissions only")))
            << "the status line did not say where the secrets are kept";
        const QFileInfo secrets(applicationSupport() + QStringLiteral("/secrets.json"));
        ASSERT_TRUE(secrets.exists()) << "no secrets file without a keyring";
        EXPECT_EQ(secrets.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            << "the secrets file is readable by others: " << std::hex << int(secrets.permissions());
    }

    ASSERT_NO_FATAL_FAILURE(chooseCompanionFromTray(secondCompanionRow));
    ASSERT_TRUE(waitForEventWith(QStringLiteral("companion_switched"), "companion_id", "tansy"))
        << "the second companion was not chosen";
    // The swap walks the first one off and the second on; it is done once the second greets.
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Tansy is here")))
        << "the second companion did not arrive";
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
    // In the top panel, not on the desktop (how the band draws the figure is checked where the
    // tray sends it up).
    EXPECT_TRUE(waitForCompanionInTopPanel()) << "the companion is not back in the top panel";
    if (const auto menu = openTrayMenu()) {
        const auto companions = hoverMenuRow(*menu, static_cast<int>(TrayMenuRow::companion));
        EXPECT_TRUE(companions && menuRowTicked(*companions, secondCompanionRow))
            << "the tray does not tick the companion";
        closeMenus();
    }

    // The history came back: the next turn sends the earlier one to the model.
    ASSERT_NO_FATAL_FAILURE(togglePlacementFromTray());
    // Its landing line varies; the figure standing on the desktop again does not.
    ASSERT_TRUE(waitForFigureBelowTopPanel()) << "the companion did not come down from the top panel";
    ASSERT_TRUE(waitForEventWith(QStringLiteral("desktop_stage_presence_changed"), "presence", "onstage"));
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
