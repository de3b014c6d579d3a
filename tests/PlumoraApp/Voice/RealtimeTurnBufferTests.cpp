#include "PlumoraApp/Voice/RealtimeTurnBuffer.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

QStringList texts(const std::vector<RealtimeTurnBuffer::Turn>& turns)
{
    QStringList result;
    for (const RealtimeTurnBuffer::Turn& turn : turns)
        result.append(turn.text);
    return result;
}

TEST(RealtimeTurnBuffer, ALateUserTurnIsWrittenBeforeTheReplyThatWaitedForIt)
{
    RealtimeTurnBuffer buffer;
    EXPECT_TRUE(buffer.append(QStringLiteral("reply"), true, 1).empty());
    EXPECT_EQ(texts(buffer.append(QStringLiteral(" question "), false, 0)),
              (QStringList{QStringLiteral("question"), QStringLiteral("reply")}));
    EXPECT_EQ(texts(buffer.append(QStringLiteral("next"), false, 2)), QStringList{QStringLiteral("next")});
    EXPECT_EQ(buffer.nextExpectedTurnIndex, 3);
}

TEST(RealtimeTurnBuffer, AnEmptyTurnStillTakesItsPlaceSoLaterTurnsAreNotHeldUp)
{
    RealtimeTurnBuffer buffer;
    const std::vector<RealtimeTurnBuffer::Turn> due = [&] {
        buffer.append(QStringLiteral("after"), true, 1);
        return buffer.append(QStringLiteral("  \n"), false, 0);
    }();
    EXPECT_EQ(texts(due), (QStringList{QString(), QStringLiteral("after")}));
}

TEST(RealtimeTurnBuffer, TheFlushWritesWhatWaitsByIndexKeepingArrivalOrderOfEqualIndices)
{
    RealtimeTurnBuffer buffer;
    buffer.append(QStringLiteral("zero"), false, 0);
    buffer.append(QStringLiteral("four"), true, 4);
    buffer.append(QStringLiteral("two a"), false, 2);
    buffer.append(QStringLiteral("two b"), true, 2);
    EXPECT_EQ(texts(buffer.flush()),
              (QStringList{QStringLiteral("two a"), QStringLiteral("two b"), QStringLiteral("four")}));
    EXPECT_TRUE(buffer.pending.empty());
    EXPECT_EQ(buffer.nextExpectedTurnIndex, 1) << "the flush leaves the count alone";
}

TEST(RealtimeTurnBuffer, ANewConversationCountsFromZeroAndKeepsTheDeferredTurns)
{
    RealtimeTurnBuffer buffer;
    buffer.append(QStringLiteral("a"), false, 0);
    buffer.append(QStringLiteral("c"), false, 5);
    buffer.deferred.push_back(
        {QStringLiteral("kept"), false, QStringLiteral("ADA"), QStringLiteral("mochi")});
    buffer.beginConversation();
    EXPECT_TRUE(buffer.pending.empty());
    EXPECT_EQ(buffer.nextExpectedTurnIndex, 0);
    EXPECT_EQ(buffer.deferred.size(), 1u);
}

} // namespace
} // namespace plumora::testing
