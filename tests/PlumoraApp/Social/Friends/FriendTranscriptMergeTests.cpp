#include "PlumoraApp/Social/Friends/FriendTranscriptMerge.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace friend_transcript_merge {

using Sender = PlumoraMenuDirectChatMessage::Sender;
using Mode = HostedFriendMessageMergeMode;
using namespace FriendTranscriptMerge;

const QDateTime kT0 = QDateTime(QDate(2026, 5, 3), QTime(10, 0), Qt::UTC);

QUuid id(int n)
{
    return QUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

PlumoraMenuDirectChatMessage message(int n, Sender sender, const QString& body, double secondsAfterT0)
{
    return {.id = id(n),
            .payload = PlumoraMenuDirectChatPayload::fromBody(body),
            .sentAt = kT0.addMSecs(qint64(secondsAfterT0 * 1000)),
            .sender = sender};
}

QList<QUuid> ids(const QList<PlumoraMenuDirectChatMessage>& messages)
{
    QList<QUuid> result;
    for (const auto& m : messages)
        result.append(m.id);
    return result;
}

struct MergeCase
{
    const char* name;
    QList<PlumoraMenuDirectChatMessage> fetched;
    QList<PlumoraMenuDirectChatMessage> existing;
    Mode mode;
    QList<QUuid> expected;
};

class TranscriptMerge : public ::testing::TestWithParam<MergeCase>
{
};

TEST_P(TranscriptMerge, KeepsWhatTheBackendAndTheUserStillHold)
{
    const MergeCase& c = GetParam();
    EXPECT_EQ(ids(mergedHostedTranscript(c.fetched, c.existing, c.mode)), c.expected);
}

const auto me = Sender::currentUser;
const auto them = Sender::friendUser;
const auto sys = Sender::system;

INSTANTIATE_TEST_SUITE_P(Cases, TranscriptMerge,
                         ::testing::Values(MergeCase{"emptyFullSnapshotKeepsOnlyOwnAndSystemLines",
                                                     {},
                                                     {message(1, them, "hi", 0), message(2, me, "yo", 1),
                                                      message(3, sys, "joined", 2)},
                                                     Mode::fullSnapshot,
                                                     {id(2), id(3)}},
                                           MergeCase{"fullSnapshotAbsorbsCopyTenSecondsLater",
                                                     {message(10, me, "hello", 10.0)},
                                                     {message(1, me, "hello", 0)},
                                                     Mode::fullSnapshot,
                                                     {id(10)}},
                                           MergeCase{"fullSnapshotAbsorbsCopyTenSecondsEarlier",
                                                     {message(10, me, "hello", 0)},
                                                     {message(1, me, "hello", 10.0)},
                                                     Mode::fullSnapshot,
                                                     {id(10)}},
                                           MergeCase{"fullSnapshotKeepsCopyTenAndAHalfSecondsApart",
                                                     {message(10, me, "hello", 10.5)},
                                                     {message(1, me, "hello", 0)},
                                                     Mode::fullSnapshot,
                                                     {id(1), id(10)}},
                                           MergeCase{"oneFetchedCopyAbsorbsOnlyOneOfTwoIdenticalTexts",
                                                     {message(10, me, "same", 3)},
                                                     {message(1, me, "same", 1), message(2, me, "same", 2)},
                                                     Mode::fullSnapshot,
                                                     {id(2), id(10)}},
                                           MergeCase{"fetchedFriendMessageNeverAbsorbsALocalOne",
                                                     {message(10, them, "hello", 1)},
                                                     {message(1, me, "hello", 0)},
                                                     Mode::fullSnapshot,
                                                     {id(1), id(10)}},
                                           MergeCase{"fullSnapshotDropsTheLocalCopyOfAFetchedID",
                                                     {message(1, them, "edited", 0)},
                                                     {message(1, them, "old", 0)},
                                                     Mode::fullSnapshot,
                                                     {id(1)}},
                                           MergeCase{"deltaReplacesFirstOwnCopyWithinTenSeconds",
                                                     {message(10, me, "ok", 5)},
                                                     {message(1, them, "ok", 0), message(2, me, "ok", 1),
                                                      message(3, me, "ok", 2)},
                                                     Mode::delta,
                                                     {id(1), id(3), id(10)}},
                                           MergeCase{"deltaReplacesAKnownIDInPlace",
                                                     {message(2, them, "again", 1)},
                                                     {message(1, them, "a", 0), message(2, them, "b", 1)},
                                                     Mode::delta,
                                                     {id(1), id(2)}},
                                           MergeCase{"deltaKeepsOlderMessagesItDoesNotList",
                                                     {message(3, them, "new", 5)},
                                                     {message(1, them, "a", 0), message(2, me, "b", 1)},
                                                     Mode::delta,
                                                     {id(1), id(2), id(3)}},
                                           MergeCase{"deltaFriendMessageAppendsBesideSameOwnText",
                                                     {message(10, them, "hey", 1)},
                                                     {message(1, me, "hey", 0)},
                                                     Mode::delta,
                                                     {id(1), id(10)}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TranscriptOrder, EqualTimesOrderByUpperCaseIDText)
{
    QList<PlumoraMenuDirectChatMessage> messages = {
        {.id = QUuid(QStringLiteral("bbbbbbbb-0000-4000-8000-000000000000")), .sentAt = kT0},
        {.id = QUuid(QStringLiteral("AAAAAAAA-0000-4000-8000-000000000000")), .sentAt = kT0},
        {.id = id(9), .sentAt = kT0.addSecs(-1)},
    };
    sortIntoTranscriptOrder(messages);
    EXPECT_EQ(messages[0].id, id(9));
    EXPECT_EQ(messages[1].id, QUuid(QStringLiteral("aaaaaaaa-0000-4000-8000-000000000000")));
}

TEST(UnreadCount, CountsFriendMessagesAfterTheCursorOnly)
{
    const QList<PlumoraMenuDirectChatMessage> transcript = {message(1, them, "a", 0), message(2, me, "b", 1),
                                                            message(3, sys, "c", 2), message(4, them, "d", 3),
                                                            message(5, them, "e", 3)};
    EXPECT_EQ(unreadCount(transcript, std::nullopt), 3) << "without a cursor every friend message is unread";
    const auto atFour = PlumoraFriendMessageReadCursor{id(4), ReferenceDate(kT0.addSecs(3))};
    EXPECT_EQ(unreadCount(transcript, atFour), 1) << "same time, greater ID text: unread";
    EXPECT_EQ(unreadCount(transcript, newestFriendCursor(transcript)), 0);
    EXPECT_EQ(newestFriendCursor({message(2, me, "b", 1)}), std::nullopt);
}

} // namespace friend_transcript_merge
} // namespace plumora::testing
