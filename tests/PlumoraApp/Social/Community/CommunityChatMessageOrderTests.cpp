#include "PlumoraApp/Social/Community/CommunityChatMessageOrder.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using namespace CommunityChatMessageOrder;
using Channel = PlumoraCommunityChatChannel;

const QDateTime t0 = QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);
const QString kMe = QStringLiteral("6F1C2C3A-0000-4000-8000-00000000A11C");

PlumoraCommunityChatMessage at(int seconds, const char* id, const QString& author = QStringLiteral("someone"),
                               Channel channel = Channel::general)
{
    return {.id = QUuid(QString::fromLatin1(id)),
            .channel = channel,
            .author = {.id = author, .displayName = QStringLiteral("N")},
            .body = QString::fromLatin1(id),
            .createdAt = t0.addSecs(seconds)};
}

QStringList ids(const QList<PlumoraCommunityChatMessage>& messages)
{
    QStringList result;
    for (const auto& message : messages)
        result.append(idText(message.id).left(8));
    return result;
}

const char* const kA = "aaaaaaaa-0000-4000-8000-000000000000";
const char* const kB = "bbbbbbbb-0000-4000-8000-000000000000";
const char* const kC = "cccccccc-0000-4000-8000-000000000000";
const char* const k9 = "99999999-0000-4000-8000-000000000000";

TEST(CommunityChatMessageOrder, NormalisingOrdersByTimeThenIdTextAndKeepsTheLastCopyOfAnId)
{
    auto edited = at(5, kA);
    edited.body = QStringLiteral("edited");
    const auto normalized =
        normalizedCommunityChatMessages({at(5, kA), at(1, kC), at(5, k9), at(5, kB), edited});
    EXPECT_EQ(ids(normalized), QStringList({"CCCCCCCC", "99999999", "AAAAAAAA", "BBBBBBBB"}));
    EXPECT_EQ(normalized[2].body, QStringLiteral("edited"));
}

TEST(CommunityChatMessageOrder, KeepsTheNewestEightyAndAListOfExactlyEightyWhole)
{
    QList<PlumoraCommunityChatMessage> eightyOne;
    for (int k = 0; k < 81; ++k)
        eightyOne.append({.id = QUuid::createUuid(), .createdAt = t0.addSecs(81 - k)});
    const auto kept = normalizedCommunityChatMessages(eightyOne);
    ASSERT_EQ(kept.size(), 80);
    EXPECT_EQ(kept.first().createdAt, t0.addSecs(2)); // the oldest (1 s) went
    EXPECT_EQ(kept.last().createdAt, t0.addSecs(81));
    EXPECT_EQ(normalizedCommunityChatMessages(kept).size(), 80);
}

TEST(CommunityChatMessageOrder, OwnMessagesCompareIdsAsUuidsWhateverTheirCase)
{
    EXPECT_TRUE(isOwnMessage(at(0, kA, kMe.toLower()), kMe));
    EXPECT_FALSE(isOwnMessage(at(0, kA, QStringLiteral("0b7e5c11-0000-4000-8000-000000000b0b")), kMe));
    EXPECT_FALSE(isOwnMessage(at(0, kA, kMe), std::nullopt)) << "without a profile id nothing is own";
}

struct MergeCase
{
    const char* name;
    QList<PlumoraCommunityChatMessage> snapshot;
    QList<PlumoraCommunityChatMessage> local;
    QStringList expected;
};

class CommunityChatMerge : public ::testing::TestWithParam<MergeCase>
{
};

TEST_P(CommunityChatMerge, KeepsOnlyLocalMessagesNewerThanTheSnapshot)
{
    const MergeCase& row = GetParam();
    const auto merged =
        mergeCommunityChatSnapshot({{Channel::general, row.snapshot}}, {{Channel::general, row.local}});
    ASSERT_EQ(merged.size(), 2u) << "every channel has an entry";
    EXPECT_EQ(ids(merged.at(Channel::general)), row.expected);
    EXPECT_TRUE(merged.at(Channel::support).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CommunityChatMerge,
    ::testing::Values(
        MergeCase{"LiveMessageNewerThanTheFetchSurvives",
                  {at(1, kA), at(2, kB)},
                  {at(1, kA), at(3, kC)},
                  {"AAAAAAAA", "BBBBBBBB", "CCCCCCCC"}},
        MergeCase{
            "OlderLocalMessageMissingFromTheSnapshotGoes", {at(2, kB)}, {at(1, kA), at(2, kB)}, {"BBBBBBBB"}},
        MergeCase{
            "EmptySnapshotKeepsEveryLocalMessage", {}, {at(3, kC), at(1, kA)}, {"AAAAAAAA", "CCCCCCCC"}},
        MergeCase{"SameTimeLargerIdTextCountsAsNewer", {at(5, kA)}, {at(5, kB)}, {"AAAAAAAA", "BBBBBBBB"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommunityChatMessageOrder, NoArrivalWhileNoChannelHasACursor)
{
    EXPECT_FALSE(latestRemoteCommunityChatArrival({{Channel::general, {at(1, kA)}}}, {}, kMe));
}

TEST(CommunityChatMessageOrder, ArrivalIsTheNewestOtherUsersMessagePastItsChannelsCursor)
{
    const CommunityChatObservedCursors cursors{{Channel::general, CommunityChatMessageCursor::of(at(2, kB))}};
    const CommunityChatChannelMessages snapshot{
        {Channel::general, {at(2, kB), at(3, kA), at(4, kC, kMe.toLower())}},
        // No cursor: its newest other-user message counts.
        {Channel::support, {at(1, k9, QStringLiteral("x"), Channel::support)}}};
    const auto arrival = latestRemoteCommunityChatArrival(snapshot, cursors, kMe);
    ASSERT_TRUE(arrival);
    EXPECT_EQ(arrival->id, QUuid(QString::fromLatin1(kA))) << "the own newer message is skipped";

    const CommunityChatObservedCursors atNewest{
        {Channel::general, CommunityChatMessageCursor::of(at(3, kA))},
        {Channel::support, CommunityChatMessageCursor::of(at(1, k9))}};
    EXPECT_FALSE(latestRemoteCommunityChatArrival(snapshot, atNewest, kMe));
}

TEST(CommunityChatMessageOrder, CursorsFollowEachNonEmptyChannelsNewestMessage)
{
    const auto cursors = reseedCommunityChatObservedCursors(
        {{Channel::general, {at(1, kA), at(2, kB)}}, {Channel::support, {}}});
    ASSERT_EQ(cursors.size(), 1u);
    EXPECT_TRUE(cursors.at(Channel::general) == CommunityChatMessageCursor::of(at(2, kB)));
}

} // namespace
} // namespace plumora::testing
