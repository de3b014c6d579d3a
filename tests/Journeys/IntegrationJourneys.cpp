#include "Journeys/Journey.h"

namespace plumora::testing {
namespace {

// The cloud app integrations on this computer's own backend, which has no integration service.
using IntegrationJourney = Journey;

TEST_F(IntegrationJourney, ALocalInstallSaysOnceThatIntegrationsAreUnavailableAndOffersTheModelNone)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    EXPECT_TRUE(
        launchJournalHas(QStringLiteral("integrations"), QStringLiteral("integrations_unavailable")) ||
        waitForEvent(QStringLiteral("integrations"), QStringLiteral("integrations_unavailable")))
        << m_journal->describe().toStdString();

    m_model->queueCompletion(ChatCompletionScript::text({QStringLiteral("Hello there.")}));
    ASSERT_TRUE(openComposer());
    sendChatMessage(QStringLiteral("check my mail"));
    ASSERT_TRUE(waitUntil([&] { return !m_model->completionBodies().empty(); }, stepTimeout))
        << "the message never reached the model";
    const Json request = m_model->completionBodies().front();
    for (const Json& tool : request["tools"]) {
        const std::string name = tool["function"]["name"].get<std::string>();
        EXPECT_NE(name, "use_integration");
        EXPECT_NE(name, "connect_integration");
    }
    EXPECT_EQ(request.dump().find("Connected app integrations"), std::string::npos)
        << "no integrations line in the prompt";
    EXPECT_TRUE(waitForEvent(QStringLiteral("chat"), QStringLiteral("chat_stream_complete")));

    int unavailable = 0;
    for (const JournalEvent& event : m_journal->events()) {
        if (event.category != QLatin1String("integrations"))
            continue;
        EXPECT_EQ(event.level, QStringLiteral("info")) << event.message.toStdString();
        if (event.message == QLatin1String("integrations_unavailable"))
            ++unavailable;
    }
    EXPECT_EQ(unavailable, 1);
}

} // namespace
} // namespace plumora::testing
