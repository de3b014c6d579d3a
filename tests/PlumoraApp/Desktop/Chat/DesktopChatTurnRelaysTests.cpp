#include "PlumoraApp/Desktop/Chat/DesktopChatTurnRelays.h"
#include "TestSupport/TaskWait.h"

#include <QSet>

#include <gtest/gtest.h>

#include <vector>

namespace plumora::testing {
namespace {

struct Conversation final : ChatTurnRealtimeVoice
{
    bool realtimeVoiceSessionActive() const override { return active; }
    bool active = false;
};

struct Integrations final : ChatTurnIntegrations
{
    QSet<QString> allowedComposioToolNames() override { return names; }
    QSet<QString> names;
};

struct Knock final : ChatTurnQuestKnock
{
    bool canPresentToday() override { return due; }
    void noteInteraction() override { ++interactions; }
    bool due = true;
    int interactions = 0;
};

struct Listening final : ChatTurnListening
{
    QCoro::Task<> startSpeechListening(SpeechCaptureFocusSurface surface) override
    {
        starts.push_back(surface);
        co_return;
    }
    std::vector<SpeechCaptureFocusSurface> starts;
};

// While nothing above the turn is joined, each of its steps is skipped.
TEST(ChatTurnRelays, UnjoinedTheTurnsStepsAreSkipped)
{
    ChatTurnQuestKnockRelay knock;
    const ChatTurnRealtimeVoiceRelay voice;
    const ChatTurnOnboardingSeedRelay seed;
    ChatTurnIntegrationsRelay integrations;
    EXPECT_FALSE(knock.canPresentToday());
    knock.noteInteraction();
    EXPECT_FALSE(voice.realtimeVoiceSessionActive());
    EXPECT_EQ(seed.seededChatPrompt(), std::nullopt);
    EXPECT_TRUE(integrations.allowedComposioToolNames().isEmpty());
    ChatTurnListeningRelay listening;
    waitForTask(listening.startSpeechListening(SpeechCaptureFocusSurface::overlay));
}

TEST(ChatTurnRelays, AJoinedPartAnswersUntilItLeaves)
{
    ChatTurnQuestKnockRelay knockRelay;
    Knock knock;
    {
        const ChatTurnQuestKnockRelay::Joined joined{knockRelay, knock};
        EXPECT_TRUE(knockRelay.canPresentToday());
        knockRelay.noteInteraction();
    }
    knockRelay.noteInteraction();
    EXPECT_EQ(knock.interactions, 1) << "nothing reaches the knock after it left";
    EXPECT_FALSE(knockRelay.canPresentToday());
}

// Listening again starts on the surface the turn asks for, only while speech input is joined.
TEST(ChatTurnRelays, ListeningStartsOnTheAskedSurfaceWhileJoined)
{
    ChatTurnListeningRelay relay;
    Listening speechInput;
    {
        const ChatTurnListeningRelay::Joined joined{relay, speechInput};
        waitForTask(relay.startSpeechListening(SpeechCaptureFocusSurface::menu));
    }
    waitForTask(relay.startSpeechListening(SpeechCaptureFocusSurface::overlay));
    EXPECT_EQ(speechInput.starts, std::vector{SpeechCaptureFocusSurface::menu});
}

// A test or a later part may join over the composition's own; the one before answers again after.
TEST(ChatTurnRelays, AJoinOverAnotherGivesWayBackToIt)
{
    ChatTurnRealtimeVoiceRelay voiceRelay;
    ChatTurnIntegrationsRelay integrationsRelay;
    Conversation idle;
    Conversation running;
    running.active = true;
    Integrations session;
    session.names = {QStringLiteral("GMAIL_SEND_EMAIL")};
    Integrations none;
    const ChatTurnRealtimeVoiceRelay::Joined voiceJoined{voiceRelay, idle};
    const ChatTurnIntegrationsRelay::Joined sessionJoined{integrationsRelay, session};
    {
        const ChatTurnRealtimeVoiceRelay::Joined over{voiceRelay, running};
        const ChatTurnIntegrationsRelay::Joined overNone{integrationsRelay, none};
        EXPECT_TRUE(voiceRelay.realtimeVoiceSessionActive());
        EXPECT_TRUE(integrationsRelay.allowedComposioToolNames().isEmpty());
    }
    EXPECT_FALSE(voiceRelay.realtimeVoiceSessionActive());
    EXPECT_EQ(integrationsRelay.allowedComposioToolNames(), session.names);
}

} // namespace
} // namespace plumora::testing
