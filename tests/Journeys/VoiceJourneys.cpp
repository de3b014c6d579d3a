// The voice agent kept warm: a signed-in user's conversation start is minted ahead, once.

#include "Journeys/Journey.h"

namespace plumora::testing {
namespace {

class VoiceJourney : public Journey
{
protected:
    QProcessEnvironment extraProgramEnvironment() const override
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PLUMORA_FEATURE_VOICE_AGENT"), QStringLiteral("enabled"));
        return environment;
    }
};

TEST_F(VoiceJourney, SigningUpAndReopeningThePanelLeavesOneConversationStartForTheCompanion)
{
    signUpAndMeetTheCompanion();
    ASSERT_TRUE(openPanel());
    closePanel();
    quit();

    const QString forMochi = QStringLiteral(
        "SELECT COUNT(*) FROM voice_agent_tokens WHERE companion_id = 'mochi' AND lower(user_id) ="
        " (SELECT lower(id) FROM auth_users) AND expires_at > strftime('%Y-%m-%dT%H:%M:%fZ', 'now')");
    const std::optional<QVariant> held = localBackendValue(forMochi);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->toInt(), 1);
}

} // namespace
} // namespace plumora::testing
