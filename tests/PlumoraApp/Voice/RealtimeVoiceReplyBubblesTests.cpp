#include "PlumoraApp/Chat/QuietDesktopChatNeighbours.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Voice/RealtimeVoiceReplyBubbles.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "TestSupport/VirtualClockTest.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

CompanionTimedTextAlignment timedLetters(const QString& text, double perCharacter)
{
    CompanionTimedTextAlignment alignment;
    for (qsizetype index = 0; index < text.size(); ++index) {
        alignment.characters.push_back(QString(text[index]));
        alignment.characterStartTimesSeconds.push_back(double(index) * perCharacter);
        alignment.characterEndTimesSeconds.push_back(double(index + 1) * perCharacter);
    }
    return alignment;
}

// The reply bubble over the companion with a bubble of at most 20 characters.
class VoiceReplyBubbles : public VirtualClockTest
{
protected:
    std::optional<QString> shown() const { return chat.desktopReplyPreviewMessage(); }

    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    CompanionSceneModel scene{{.clock = clock, .eventAudio = nullptr}};
    QuietDesktopChatModel chat{
        {.clock = clock, .defaults = *defaults, .companion = scene, .identity = nullptr}};
    struct Conversation : RealtimeVoiceConversation
    {
        bool isActive() const override { return active; }
        GenerationCounter::Value generation() const override { return current; }
        bool isPartnerPack(const QString&) const override { return false; }
        bool isQuiet() const override { return true; }
        void end() override { active = false; }

        GenerationCounter::Value current = 1;
        bool active = true;
    } conversation;
    GenerationCounter::Value& generation = conversation.current;
    bool& active = conversation.active;
    RealtimeVoiceReplyBubbles bubbles{{.clock = clock,
                                       .chat = chat,
                                       .fits = [](const QString& text) { return text.size() <= 20; },
                                       .conversation = conversation}};
};

TEST_F(VoiceReplyBubbles, WithoutTimedWordsTheTextShowsAfterASecondAndClearsAfterItsHoldTime)
{
    bubbles.scheduleFallback(QStringLiteral("Short reply."));
    advanceSeconds(0.99);
    EXPECT_EQ(shown(), std::nullopt);
    advanceSeconds(0.01);
    EXPECT_EQ(shown(), QStringLiteral("Short reply."));
    advanceSeconds(2.19);
    EXPECT_EQ(shown(), QStringLiteral("Short reply.")) << "two words are held 2.2 s";
    advanceSeconds(0.01);
    EXPECT_EQ(shown(), std::nullopt);
}

TEST_F(VoiceReplyBubbles, WordsWithinTheSecondCancelTheTextAndAppearAsTheySound)
{
    bubbles.scheduleFallback(QStringLiteral("Hi there!"));
    advanceSeconds(0.5);
    bubbles.showAudio(timedLetters(QStringLiteral("Hi [happy] there !"), 0.1), clock.now());
    EXPECT_EQ(shown(), QStringLiteral("Hi"));
    advanceSeconds(1.0);
    EXPECT_EQ(shown(), QStringLiteral("Hi"));
    advanceSeconds(0.1);
    EXPECT_EQ(shown(), QStringLiteral("Hi there!"));
    // The last word ends 1.8 s in; the bubble goes 2 s after that.
    advanceSeconds(2.6);
    EXPECT_EQ(shown(), QStringLiteral("Hi there!"));
    advanceSeconds(0.1);
    EXPECT_EQ(shown(), std::nullopt);
}

TEST_F(VoiceReplyBubbles, AWordThatWouldNeedAThirdLineStartsANewBubble)
{
    bubbles.showAudio(timedLetters(QStringLiteral("one two three four five six"), 0.01), clock.now());
    const QUuid first = chat.desktopReplyPreviewBubbleID();
    advanceSeconds(0.3);
    EXPECT_EQ(shown(), QStringLiteral("five six"));
    EXPECT_NE(chat.desktopReplyPreviewBubbleID(), first);
}

TEST_F(VoiceReplyBubbles, WordsStillRevealingKeepTheTextAwayUnlessTheyCameLongBefore)
{
    const struct
    {
        double wordsBefore;
        bool textShown;
    } cases[] = {{1.5, false}, {2.5, true}};
    for (const auto& test : cases) {
        bubbles.reset();
        chat.setDesktopReplyPreviewMessage(std::nullopt);
        // A long chunk whose last word is still ahead when the reply's text arrives.
        bubbles.showAudio(timedLetters(QStringLiteral("la la la la la la la la la la"), 0.5), clock.now());
        advanceSeconds(test.wordsBefore);
        bubbles.scheduleFallback(QStringLiteral("Text reply."));
        advanceSeconds(1.0);
        EXPECT_EQ(shown() == QStringLiteral("Text reply."), test.textShown) << test.wordsBefore;
        advanceSeconds(10);
    }
}

TEST_F(VoiceReplyBubbles, ANewConversationOrNoneStopsTheRevealAndTheFallback)
{
    bubbles.scheduleFallback(QStringLiteral("Never shown."));
    bubbles.showAudio(CompanionTimedTextAlignment{}, clock.now());
    ++generation;
    advanceSeconds(1.0);
    EXPECT_EQ(shown(), std::nullopt) << "the fallback of an earlier conversation shows nothing";

    bubbles.showAudio(timedLetters(QStringLiteral("a b"), 0.5), clock.now());
    EXPECT_EQ(shown(), QStringLiteral("a"));
    active = false;
    advanceSeconds(2.0);
    EXPECT_EQ(shown(), QStringLiteral("a")) << "no word after the end";
    bubbles.reset();
    EXPECT_EQ(shown(), std::nullopt);

    chat.setDesktopReplyPreviewMessage(QStringLiteral("typed reply"));
    bubbles.reset();
    EXPECT_EQ(shown(), QStringLiteral("typed reply")) << "another reply's bubble stays";
}

} // namespace
} // namespace plumora::testing
