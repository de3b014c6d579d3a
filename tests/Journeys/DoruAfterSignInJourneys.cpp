// What follows the sign-in for Doru met before it: on the next launch Doru says hello, glitches
// off the screen, walks back in with its aura, tells the person about the voice hotkey, waits for
// its radial menu to be opened, tours it with its own poses and parks on the voice hint; the
// question it ended on is the companion's turn the first chat message answers.

#include "Journeys/Journey.h"

#include "TestSupport/EventLoopWait.h"

namespace plumora::testing {
namespace {

class DoruAfterSignInJourney : public Journey
{
protected:
    std::optional<QString> offeredCompanions() const override { return QStringLiteral("mochi,tansy,doru"); }
};

TEST_F(DoruAfterSignInJourney, DoruGlitchesOutWalksBackToursItsMenuAndLeavesItsQuestionForTheChat)
{
    ASSERT_NO_FATAL_FAILURE(signUpAfterAnIntroOf(QStringLiteral("doru")));

    ASSERT_NO_FATAL_FAILURE(launch());
    EXPECT_TRUE(
        waitForEvent(QStringLiteral("status"), QStringLiteral("Doru is ready to talk"), launchTimeout))
        << "the continuation did not start for Doru";
    ASSERT_TRUE(waitForCompanion(launchTimeout)) << "Doru did not come to the desktop";
    EXPECT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Doru")));
    screenshot(QStringLiteral("doru-after-sign-in-hello"));
    // The glitch clip plays for about 8 s; the aura walk follows.
    waitUntil([] { return false; }, std::chrono::milliseconds(9500));
    screenshot(QStringLiteral("doru-after-sign-in-walking-back"));

    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Open The Orbit"), launchTimeout))
        << "the tour did not ask for the radial menu";
    screenshot(QStringLiteral("doru-after-sign-in-open-orbit"));
    ASSERT_TRUE(tapTheFigure()) << "the figure could not be tapped";
    EXPECT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Orbit Found")))
        << "opening the menu did not go on with the tour";
    screenshot(QStringLiteral("doru-after-sign-in-tour"));
    EXPECT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Your Turn"), launchTimeout))
        << "the tour did not end on the hand-off";
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Ctrl + Alt lets Doru hear you"),
                             launchTimeout))
        << "Doru did not park on the voice hint";
    screenshot(QStringLiteral("doru-after-sign-in-voice-hint"));

    m_model->queueCompletion(ChatCompletionScript::text({QStringLiteral("Lisbon, nice.")}));
    ASSERT_TRUE(openComposer()) << "the composer did not open";
    sendChatMessage(QStringLiteral("I'm from Lisbon"));
    ASSERT_TRUE(waitUntil([&] { return !m_model->completionBodies().empty(); }, stepTimeout))
        << "the message did not reach the model";
    // The question comes before the person's answer, as the companion's turn.
    const std::string sent = m_model->completionBodies().back().dump();
    const std::size_t asked = sent.find("where are you from?");
    const std::size_t answered = sent.find("I'm from Lisbon");
    ASSERT_NE(asked, std::string::npos) << "the companion's question is not in the turn: " << sent;
    ASSERT_NE(answered, std::string::npos) << sent;
    EXPECT_LT(asked, answered) << "the question does not come before the answer";
    EXPECT_NE(sent.find(R"({"content":"where are you from?","role":"assistant"})"), std::string::npos)
        << "the question is not the companion's turn: " << sent;
    screenshot(QStringLiteral("doru-after-sign-in-chat"));
    ASSERT_NO_FATAL_FAILURE(quit());

    EXPECT_EQ(localBackendValue(QStringLiteral("SELECT count(*) FROM auth_users"))->toInt(), 1);
}

} // namespace
} // namespace plumora::testing
