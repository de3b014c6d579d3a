#include "PlumoraApp/Desktop/Chat/ChatBeatStaggerQueue.h"
#include "PlumoraApp/Desktop/Chat/ChatSpeechBeatSplitter.h"
#include "PlumoraApp/Desktop/Chat/EarlySpeechCoordinator.h"

#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

struct SplitCase
{
    const char* name;
    QString text;
    int maxBeats;
    std::vector<QString> beats;
};

class SpeechBeatSplitting : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(SpeechBeatSplitting, CutsAtBlankLines)
{
    EXPECT_EQ(ChatSpeechBeatSplitter::beats(GetParam().text, GetParam().maxBeats), GetParam().beats);
}

QString paragraphs(int count)
{
    QStringList all;
    for (int index = 1; index <= count; ++index)
        all << QStringLiteral("P%1").arg(index);
    return all.join(QStringLiteral("\n\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpeechBeatSplitting,
    ::testing::Values(
        SplitCase{"threeParagraphs",
                  QStringLiteral("One.\n\nTwo.\n\nThree."),
                  8,
                  {QStringLiteral("One."), QStringLiteral("Two."), QStringLiteral("Three.")}},
        SplitCase{"tenParagraphsKeepTheRestInTheEighth",
                  paragraphs(10),
                  8,
                  {QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3"), QStringLiteral("P4"),
                   QStringLiteral("P5"), QStringLiteral("P6"), QStringLiteral("P7"),
                   QStringLiteral("P8\n\nP9\n\nP10")}},
        SplitCase{"leadingLineFeedsStayWithTheFirstBeat",
                  QStringLiteral("\n\n\nHi\n\nThere"),
                  8,
                  {QStringLiteral("\n\n\nHi"), QStringLiteral("There")}},
        SplitCase{"blankTextHasNoBeat", QStringLiteral("  \n \n "), 8, {}},
        SplitCase{"limitOfOneKeepsTheTextWhole", QStringLiteral("A\n\nB"), 1, {QStringLiteral("A\n\nB")}},
        SplitCase{
            "onlySpacesAfterTheBlankLine", QStringLiteral("Para\n\n   "), 8, {QStringLiteral("Para\n\n   ")}},
        SplitCase{"spaceAndTabInTheBlankLine",
                  QStringLiteral("A\n \t\nB"),
                  8,
                  {QStringLiteral("A"), QStringLiteral("B")}},
        SplitCase{
            "carriageReturnsDoNotSeparate", QStringLiteral("A\r\n\r\nB"), 8, {QStringLiteral("A\r\n\r\nB")}}),
    [](const auto& info) { return std::string(info.param.name); });

class BeatStagger : public testing::VirtualClockTest
{
protected:
    BeatStagger()
    {
        QObject::connect(&queue, &ChatBeatStaggerQueue::beatReleased,
                         [this](const QString& beat) { committed << beat; });
    }

    ChatBeatStaggerQueue queue{clock};
    QStringList committed;
};

TEST_F(BeatStagger, FirstBeatAtOnceLaterBeatsAfterTheirOwnPause)
{
    const QString twenty(20, u'a');
    const QString fifty(50, u'b');
    const QString hundred(100, u'c');
    queue.enqueue(twenty);
    queue.enqueue(fifty);
    queue.enqueue(hundred);
    EXPECT_EQ(committed, QStringList{twenty});

    advanceSeconds(1.04);
    EXPECT_EQ(committed.size(), 1);
    advanceSeconds(0.01); // 0.45 + 0.012 × 50
    EXPECT_EQ(committed, (QStringList{twenty, fifty}));
    advanceSeconds(1.39);
    EXPECT_EQ(committed.size(), 2);
    advanceSeconds(0.01); // capped at 1.4
    EXPECT_EQ(committed, (QStringList{twenty, fifty, hundred}));
}

TEST_F(BeatStagger, CountsCharactersNotCodeUnits)
{
    queue.enqueue(QStringLiteral("first"));
    // Ten emoji: ten characters, twenty UTF-16 units.
    queue.enqueue(QStringLiteral("😀").repeated(10));
    advanceSeconds(0.45 + 0.12 - 0.001);
    EXPECT_EQ(committed.size(), 1);
    advanceSeconds(0.002);
    EXPECT_EQ(committed.size(), 2);
}

TEST_F(BeatStagger, FlushCommitsWaitingBeatsOnceInOrder)
{
    queue.enqueue(QStringLiteral("one"));
    queue.enqueue(QStringLiteral("two"));
    queue.enqueue(QStringLiteral("three"));
    queue.flush();
    EXPECT_EQ(committed,
              (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}));
    advanceSeconds(5);
    EXPECT_EQ(committed.size(), 3);
}

TEST_F(BeatStagger, BeatAfterAnEmptySpellStillWaitsItsPause)
{
    queue.enqueue(QStringLiteral("one"));
    advanceSeconds(10);
    queue.enqueue(QStringLiteral("two"));
    EXPECT_EQ(committed.size(), 1);
    advanceSeconds(ChatBeatStaggerQueue::releaseDelay(3).count() / 1e9);
    EXPECT_EQ(committed.size(), 2);
}

TEST_F(BeatStagger, DiscardDropsWaitingBeats)
{
    queue.enqueue(QStringLiteral("one"));
    queue.enqueue(QStringLiteral("two"));
    queue.discard();
    advanceSeconds(5);
    EXPECT_EQ(committed, QStringList{QStringLiteral("one")});
}

EarlySpeechCoordinator::RemainderPayload payload(const QString& text, int* finished = nullptr)
{
    return {text, {}, CompanionConversationState::talkingNeutral, [finished] {
                if (finished)
                    ++*finished;
            }};
}

TEST(EarlySpeech, RemainderBeforeTheFirstClipEndsComesBackOnce)
{
    EarlySpeechCoordinator coordinator;
    EXPECT_FALSE(coordinator.submitRemainder(payload(QStringLiteral("rest"))));
    const auto handed = coordinator.firstClipFinished();
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->text, QStringLiteral("rest"));
    EXPECT_FALSE(coordinator.firstClipFinished());
}

TEST(EarlySpeech, RemainderAfterTheFirstClipIsSpokenByTheCallerOnce)
{
    EarlySpeechCoordinator coordinator;
    EXPECT_FALSE(coordinator.firstClipFinished());
    EXPECT_TRUE(coordinator.submitRemainder(payload(QStringLiteral("rest"))));
    EXPECT_FALSE(coordinator.submitRemainder(payload(QStringLiteral("again"))));
    EXPECT_FALSE(coordinator.firstClipFinished());
}

TEST(EarlySpeech, NothingLeftToSayFinishesWhenTheFirstClipEnds)
{
    EarlySpeechCoordinator ended;
    (void)ended.firstClipFinished();
    EXPECT_TRUE(ended.submitRemainder(std::nullopt));

    EarlySpeechCoordinator playing;
    EXPECT_FALSE(playing.submitRemainder(std::nullopt));
    int finished = 0;
    playing.pendingFinish = [&finished] { ++finished; };
    EXPECT_FALSE(playing.firstClipFinished());
    EXPECT_FALSE(playing.firstClipFinished());
    EXPECT_EQ(finished, 1);
}

} // namespace
} // namespace plumora
