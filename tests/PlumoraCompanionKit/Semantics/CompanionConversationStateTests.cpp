// The talking state of a chat exchange, read from the intents of its two texts.

#include "PlumoraCompanionKit/Semantics/CompanionConversationState.h"

#include <gtest/gtest.h>

namespace {

using namespace plumora;
using State = CompanionConversationState;

struct ExchangeCase
{
    const char* name;
    const char* userMessage;
    const char* companionResponse;
    State state;
};

class TalkingState : public ::testing::TestWithParam<ExchangeCase>
{
};

TEST_P(TalkingState, FollowsTheMoodOfTheFirstTextWithAnIntent)
{
    EXPECT_EQ(CompanionConversationStates::conversationTalkingState(
                  QString::fromUtf8(GetParam().userMessage), QString::fromUtf8(GetParam().companionResponse)),
              GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(
    Exchanges, TalkingState,
    ::testing::Values(
        // No recognised word in either text: the playful intent, whose mood is happy.
        ExchangeCase{"nothingRecognisedIsPlayful", "ok", "sure", State::talkingHappy},
        ExchangeCase{"theUsersWordsWin", "I'm so tired", "haha that's funny", State::talkingSad},
        ExchangeCase{"theReplyWhenTheUserShowsNone", "ok", "that is so gross", State::talkingAngry},
        ExchangeCase{"aNormalMoodIsNeutral", "why is that", "", State::talkingNeutral},
        ExchangeCase{"frustrationIsAngry", "I'm so annoyed", "", State::talkingAngry}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
