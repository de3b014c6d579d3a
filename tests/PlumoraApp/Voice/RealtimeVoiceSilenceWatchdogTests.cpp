#include "PlumoraApp/Voice/RealtimeVoiceController.h"
#include "PlumoraApp/Voice/RealtimeVoiceSilenceWatchdog.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/VirtualClockTest.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// A conversation of generation 1 that counts its ends.
class WatchedConversation : public RealtimeVoiceConversation
{
public:
    bool isActive() const override { return active; }
    GenerationCounter::Value generation() const override { return current; }
    bool isPartnerPack(const QString&) const override { return false; }
    bool isQuiet() const override { return !speaking && tools == 0; }
    void end() override { ++ends; }

    bool active = true;
    GenerationCounter::Value current = 1;
    bool speaking = false;
    int tools = 0;
    int ends = 0;
};

class SilenceWatchdog : public VirtualClockTest
{
protected:
    void start() { watchdog.start(1); }

    // Moves time on and lets the queued end run.
    void after(double seconds)
    {
        advanceSeconds(seconds);
        QCoreApplication::processEvents();
    }

    WatchedConversation conversation;
    int& ends = conversation.ends;
    RealtimeVoiceSilenceWatchdog watchdog{{.clock = clock, .conversation = conversation}};
};

TEST_F(SilenceWatchdog, FifteenSecondsOfSilenceEndTheConversationAtTheLimitExactly)
{
    start();
    after(14.999);
    EXPECT_EQ(ends, 0);
    after(0.001);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(watchdog.isRunning());
}

TEST_F(SilenceWatchdog, ActivityPushesTheEndOut)
{
    start();
    after(10);
    watchdog.markActivity();
    after(14.9);
    EXPECT_EQ(ends, 0);
    after(0.1);
    EXPECT_EQ(ends, 1) << "25 s after the start";
}

TEST_F(SilenceWatchdog, ASpeakingCompanionOrARunningToolHoldsItOpenUntilTheNextQuietCheck)
{
    start();
    conversation.speaking = true;
    after(16);
    EXPECT_EQ(ends, 0);
    conversation.speaking = false;
    conversation.tools = 1;
    after(1);
    EXPECT_EQ(ends, 0);
    conversation.tools = 0;
    after(0.5);
    EXPECT_EQ(ends, 1);
}

TEST_F(SilenceWatchdog, AStartAgainLeavesOneWatchAndAnEndedOrReplacedConversationsWatchEndsNothing)
{
    const struct
    {
        const char* name;
        void (*leave)(WatchedConversation&);
    } cases[] = {{"ended", [](WatchedConversation& c) { c.active = false; }},
                 {"replaced", [](WatchedConversation& c) { ++c.current; }}};
    for (const auto& test : cases) {
        conversation = WatchedConversation();
        start();
        after(10);
        start();
        after(10);
        EXPECT_EQ(ends, 0) << test.name << ": the second start's mark counts";
        test.leave(conversation);
        after(10);
        EXPECT_EQ(ends, 0) << test.name;
        EXPECT_FALSE(watchdog.isRunning()) << test.name;
    }
}

} // namespace
} // namespace plumora::testing

namespace plumora::testing {
namespace {

TEST(RealtimeVoiceCredit, AConversationCountsWholeSecondsFromHalfASecond)
{
    const struct
    {
        qint64 milliseconds;
        qint64 seconds;
    } cases[] = {{400, 0}, {500, 1}, {1499, 1}, {1500, 2}, {15000, 15}};
    for (const auto& test : cases)
        EXPECT_EQ(RealtimeVoiceController::creditedSeconds(test.milliseconds), test.seconds)
            << test.milliseconds;
}

TEST(RealtimeVoiceBeats, APartnerPackListensWhereOthersTalkCalmlyAndStaysAngry)
{
    using State = CompanionConversationState;
    const struct
    {
        State state;
        State partner;
    } cases[] = {{State::talkingHappy, State::listening}, {State::talkingNeutral, State::listening},
                 {State::talkingSad, State::listening},   {State::talkingAngry, State::talkingAngry},
                 {State::thinking, State::thinking},      {State::listening, State::listening}};
    for (const auto& test : cases) {
        EXPECT_EQ(RealtimeVoiceController::shownConversationState(test.state, true), test.partner)
            << rawValue(test.state).toStdString();
        EXPECT_EQ(RealtimeVoiceController::shownConversationState(test.state, false), test.state)
            << "other packs show every state as it is";
    }
}

} // namespace
} // namespace plumora::testing
