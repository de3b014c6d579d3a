#include "NookTestSupport.h"

#include "PlumoraApp/Chat/DesktopChatTranscriptModel.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class TranscriptTest : public VirtualClockTest
{
protected:
    QVariant rowValue(int row, int role) const { return transcript.data(transcript.index(row), role); }

    DesktopChatTranscriptModel transcript{clock, monospacedBubbleMeasurer()};
    QAbstractItemModelTester tester{&transcript, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

// Bubble widths.

struct BubbleWidthCase
{
    const char* name;
    std::optional<QString> text;
    double maximumWidth;
    double width;
};

class TranscriptBubbleWidths : public TranscriptTest, public ::testing::WithParamInterface<BubbleWidthCase>
{
};

TEST_P(TranscriptBubbleWidths, AreTheNarrowestThatKeepTheLineCount)
{
    const BubbleWidthCase& row = GetParam();
    EXPECT_DOUBLE_EQ(transcript.idealBubbleWidth(row.text, row.maximumWidth), row.width);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TranscriptBubbleWidths,
    ::testing::Values(
        BubbleWidthCase{"absentText", std::nullopt, 300, 120},
        BubbleWidthCase{"blankText", QStringLiteral("  \n  "), 300, 120},
        BubbleWidthCase{"blankTextInANarrowRow", QStringLiteral(" "), 100, 100},
        BubbleWidthCase{"rowNarrowerThanTheSmallestBubble", QStringLiteral("hello there"), 40, 40},
        BubbleWidthCase{"negativeMaximum", QStringLiteral("hello"), -5, 0},
        // 5 glyphs of 7 points plus 26 of padding, but never under 54.
        BubbleWidthCase{"oneWordIsItsWidthPlusPadding", QStringLiteral("hello"), 300, 61},
        BubbleWidthCase{"leadingSpacesAreNotMeasured", QStringLiteral("     hello"), 300, 61},
        BubbleWidthCase{"tinyWordStillFiftyFour", QStringLiteral("ok"), 300, 54},
        // Two words of 20 glyphs wrap into two lines at 39 glyphs a line; the search narrows
        // while each still fits a line (140 + 26) and stops at the width that breaks a word.
        BubbleWidthCase{"twoLinesNarrowToTheLongerLine",
                        QStringLiteral("aaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbb"), 300, 166},
        // Three words of 19: the first two fill a line of 39, so one step narrower already
        // needs a third line and the widest bubble stays.
        BubbleWidthCase{"narrowingStopsAtTheFirstExtraLine",
                        QStringLiteral("aaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbb ccccccccccccccccccc"), 300,
                        299}),
    [](const auto& info) { return std::string(info.param.name); });

// Rows.

TEST_F(TranscriptTest, RowsShowEachRoleAndTheBrowserReportsFirstLine)
{
    transcript.setLayoutWidth(388);
    transcript.setMessages(
        {chatBubble(DesktopChatBubble::Role::user, QStringLiteral("hi")),
         chatBubble(DesktopChatBubble::Role::toolNote, QStringLiteral("Checked your calendar")),
         chatBubble(DesktopChatBubble::Role::companion,
                    QStringLiteral("\U0001F4EC  \n\nFound three flights\nDetails follow"),
                    DesktopChatBubble::Kind::browserReport)});

    ASSERT_EQ(transcript.rowCount(), 3);
    EXPECT_EQ(rowValue(0, DesktopChatTranscriptModel::RoleNameRole), QVariant("user"));
    EXPECT_EQ(rowValue(1, DesktopChatTranscriptModel::RoleNameRole), QVariant("toolNote"));
    EXPECT_EQ(rowValue(2, DesktopChatTranscriptModel::DisplayTextRole), QVariant("Found three flights"));
    EXPECT_EQ(rowValue(2, DesktopChatTranscriptModel::IsBrowserReportRole), QVariant(true));
    // The report's width comes from its whole text, not the line it shows.
    EXPECT_EQ(rowValue(2, DesktopChatTranscriptModel::BubbleWidthRole).toDouble(),
              transcript.idealBubbleWidth(transcript.messages().at(2).text, transcript.bubbleMaximumWidth()));
    EXPECT_DOUBLE_EQ(transcript.rowWidth(), 362);
    EXPECT_DOUBLE_EQ(transcript.bubbleMaximumWidth(), 344);
}

TEST_F(TranscriptTest, RestingFadesOlderBubblesByDistanceFromTheNewest)
{
    transcript.setMessages(companionBubbles(6));
    const auto opacities = [this] {
        QList<double> values;
        for (int row = 0; row < transcript.rowCount(); ++row)
            values.append(rowValue(row, DesktopChatTranscriptModel::RestingOpacityRole).toDouble());
        return values;
    };
    EXPECT_EQ(opacities(), (QList<double>{1, 1, 1, 1, 1, 1}));

    QSignalSpy changed(&transcript, &QAbstractItemModel::dataChanged);
    transcript.setResting(true);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(opacities(), (QList<double>{0.22, 0.22, 0.44, 0.68, 0.94, 1.0}));
}

TEST_F(TranscriptTest, KeptBubblesKeepTheirRowsWhenNewOnesArrive)
{
    QList<DesktopChatBubble> bubbles = companionBubbles(3);
    transcript.setMessages(bubbles);
    QSignalSpy inserted(&transcript, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&transcript, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&transcript, &QAbstractItemModel::modelReset);

    // The oldest leaves (the newest 12 are kept), one arrives, and a streamed one grows.
    bubbles.removeFirst();
    bubbles.last().text += QStringLiteral(" and more");
    bubbles.append(chatBubble(DesktopChatBubble::Role::user, QStringLiteral("new")));
    transcript.setMessages(bubbles);

    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(reset.count(), 0);
    ASSERT_EQ(transcript.rowCount(), 3);
    EXPECT_EQ(rowValue(1, DesktopChatTranscriptModel::DisplayTextRole), QVariant("line 2 and more"));
    EXPECT_EQ(rowValue(2, DesktopChatTranscriptModel::RoleNameRole), QVariant("user"));
}

TEST_F(TranscriptTest, AnotherTargetsBubblesReplaceTheRows)
{
    transcript.setMessages(companionBubbles(3));
    QSignalSpy reset(&transcript, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&transcript, &QAbstractItemModel::rowsRemoved);
    transcript.setMessages(companionBubbles(2));
    EXPECT_EQ(transcript.rowCount(), 2);
    EXPECT_EQ(reset.count() + removed.count() > 0, true);
}

// Following the newest message.

class TranscriptScrolling : public TranscriptTest
{
protected:
    void SetUp() override
    {
        transcript.setLayoutHeight(300);
        transcript.setMessages(companionBubbles(4));
        scroll().updateGeometry(0, 300, 300);
        requests.clear();
    }
    DesktopChatTranscriptScroll& scroll() { return *transcript.scroll(); }
    void scrollUpFarFromTheEnd() { scroll().updateGeometry(100, 1000, 300); }

    QSignalSpy requests{transcript.scroll(), &DesktopChatTranscriptScroll::scrollToBottomRequested};
};

TEST_F(TranscriptScrolling, TheRunChipKeepsAReaderAtTheBottomButLeavesOneReadingOlderLines)
{
    scroll().runChipShownChanged();
    EXPECT_EQ(requests.count(), 1) << "at the bottom the chip is followed";
    scrollUpFarFromTheEnd();
    requests.clear();
    scroll().runChipShownChanged();
    EXPECT_EQ(requests.count(), 0) << "a reader far up stays where they are";
}

TEST_F(TranscriptScrolling, OwnMessageAlwaysScrollsEvenFromFarUp)
{
    scrollUpFarFromTheEnd();
    ASSERT_FALSE(scroll().isNearBottom());
    EXPECT_TRUE(scroll().showsJumpToLatest());
    requests.clear();

    QList<DesktopChatBubble> bubbles = transcript.messages();
    bubbles.append(chatBubble(DesktopChatBubble::Role::companion, QStringLiteral("reply")));
    transcript.setMessages(bubbles);
    EXPECT_EQ(requests.count(), 0) << "a reply does not pull a reader away from older lines";

    bubbles.append(chatBubble(DesktopChatBubble::Role::user, QStringLiteral("mine")));
    transcript.setMessages(bubbles);
    ASSERT_EQ(requests.count(), 1);
    EXPECT_EQ(requests.at(0).at(0), QVariant(false));
    EXPECT_TRUE(scroll().isNearBottom());
    EXPECT_FALSE(scroll().showsJumpToLatest());
}

TEST_F(TranscriptScrolling, ContentGrowthAloneKeepsTheDecision)
{
    scroll().updateGeometry(0, 300, 300);
    ASSERT_TRUE(scroll().isNearBottom());
    // A streamed reply grows the content under a still view: no scroll, still "near".
    scroll().updateGeometry(0, 600, 300);
    EXPECT_TRUE(scroll().isNearBottom());
    EXPECT_EQ(requests.count(), 0);
    // The user then moves: now the distance decides.
    scroll().updateGeometry(10, 600, 300);
    EXPECT_FALSE(scroll().isNearBottom());
    scroll().updateGeometry(260, 600, 300);
    EXPECT_TRUE(scroll().isNearBottom());
}

TEST_F(TranscriptScrolling, NothingFollowsWhileTheUserScrollsUntilItRests)
{
    scroll().setScrollPhaseActive(true);
    QList<DesktopChatBubble> bubbles = transcript.messages();
    bubbles.append(chatBubble(DesktopChatBubble::Role::user, QStringLiteral("mine")));
    transcript.setMessages(bubbles);
    EXPECT_EQ(requests.count(), 0);

    scroll().setScrollPhaseActive(false);
    advanceSeconds(0.1);
    EXPECT_TRUE(scroll().isUserScrolling());
    scroll().setScrollPhaseActive(true);
    scroll().setScrollPhaseActive(false);
    advanceSeconds(0.14);
    EXPECT_TRUE(scroll().isUserScrolling()) << "a new phase restarts the 0.15 s";
    advanceSeconds(0.02);
    EXPECT_FALSE(scroll().isUserScrolling());
}

TEST_F(TranscriptScrolling, ActivityRowScrollsNowAndOnceMoreNextTurn)
{
    QList<DesktopChatBubble> bubbles = transcript.messages();
    bubbles.append(chatBubble(DesktopChatBubble::Role::user, QStringLiteral("mine")));
    transcript.setMessages(bubbles);
    requests.clear();

    transcript.setShowsActivityIndicator(true);
    EXPECT_EQ(requests.count(), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(requests.count(), 2);
}

TEST_F(TranscriptScrolling, LayoutHeightChangeFollowsOnlyNearTheBottom)
{
    transcript.setLayoutHeight(280);
    EXPECT_EQ(requests.count(), 1);
    scrollUpFarFromTheEnd();
    requests.clear();
    transcript.setLayoutHeight(260);
    EXPECT_EQ(requests.count(), 0);
}

TEST_F(TranscriptScrolling, JumpToLatestScrollsAnimated)
{
    scroll().jumpToLatest();
    ASSERT_EQ(requests.count(), 1);
    EXPECT_EQ(requests.at(0).at(0), QVariant(true));
}

TEST_F(TranscriptScrolling, ThumbRestsAtTheBottomUntilTheContentOverflows)
{
    // h = 300, content fits: min(max(284, 46), max(102, 46)) = 102 tall, at 300 − 102 − 8.
    EXPECT_DOUBLE_EQ(scroll().affordanceThumbHeight(), 102);
    EXPECT_DOUBLE_EQ(scroll().affordanceThumbOffsetY(), 190);
    EXPECT_DOUBLE_EQ(scroll().scrollThumbHeight(), 0);

    // Content of 1200 scrolled halfway down its 900 of travel.
    scroll().updateGeometry(450, 1200, 300);
    EXPECT_DOUBLE_EQ(scroll().affordanceThumbHeight(), 75);
    EXPECT_DOUBLE_EQ(scroll().affordanceThumbOffsetY(), 0.5 * (300 - 75));
    // Very long content keeps a 42-point thumb.
    scroll().updateGeometry(0, 30000, 300);
    EXPECT_DOUBLE_EQ(scroll().affordanceThumbHeight(), 42);
}

TEST_F(TranscriptScrolling, EmptyTranscriptHasNoJumpButton)
{
    transcript.setMessages({});
    scrollUpFarFromTheEnd();
    EXPECT_FALSE(scroll().isNearBottom());
    EXPECT_FALSE(scroll().showsJumpToLatest());
}

} // namespace
} // namespace plumora::testing
