#include "PlumoraApp/Social/Friends/PlumoraMenuSocialSeedData.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "TestSupport/QtPrinters.h"

#include <QSet>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using Seed = PlumoraMenuSocialSeedData;
using Sender = PlumoraMenuDirectChatMessage::Sender;
using Availability = PlumoraMenuFriendAvailability;

TEST(SocialSeedData, FiveSampleFriendsWithoutHostedState)
{
    struct Row
    {
        QString id;
        QString displayName;
        Availability availability;
        qint64 giftStreak;
    };
    const Row expected[] = {
        {QStringLiteral("guest#0001"), QStringLiteral("Guest"), Availability::online, 7},
        {QStringLiteral("maren.k#8820"), QStringLiteral("Maren"), Availability::online, 3},
        {QStringLiteral("fenna.eth#1337"), QStringLiteral("Fenna"), Availability::offline, 0},
        {QStringLiteral("dev.plumora#0001"), QStringLiteral("Dev"), Availability::offline, 12},
        {QStringLiteral("mochi.fan#7777"), QStringLiteral("Mochi"), Availability::online, 1},
    };
    const QList<PlumoraMenuFriend>& friends = Seed::friends();
    ASSERT_EQ(friends.size(), qsizetype(std::size(expected)));
    for (qsizetype index = 0; index < friends.size(); ++index) {
        const Row& row = expected[index];
        SCOPED_TRACE(row.id.toStdString());
        EXPECT_EQ(friends[index], (PlumoraMenuFriend{.id = row.id,
                                                     .displayName = row.displayName,
                                                     .userID = row.id,
                                                     .availability = row.availability,
                                                     .giftStreak = row.giftStreak}));
    }
}

TEST(SocialSeedData, TranscriptsAreTextDatedAtFirstUse)
{
    VirtualClock clock;
    const Seed seed({.clock = clock});
    clock.advance(seconds(90));
    const QDateTime firstUse = clock.now();

    const auto& transcripts = seed.directMessagesByFriendID();
    const auto lines = [&](const char* friendID) {
        QList<std::pair<QString, Sender>> result;
        for (const PlumoraMenuDirectChatMessage& message : transcripts.value(QString::fromUtf8(friendID))) {
            EXPECT_EQ(message.sentAt, firstUse);
            EXPECT_TRUE(std::holds_alternative<PlumoraMenuDirectChatPayload::Text>(message.payload.value));
            result.append({message.payload.body(), message.sender});
        }
        return result;
    };
    using Lines = QList<std::pair<QString, Sender>>;
    EXPECT_EQ(lines("guest#0001"),
              (Lines{{QString::fromUtf8("Send me a gift \xF0\x9F\x8E\x81"), Sender::friendUser}}));
    EXPECT_EQ(lines("maren.k#8820"),
              (Lines{{QStringLiteral("How's the new menu shell looking?"), Sender::friendUser}}));
    EXPECT_EQ(lines("mochi.fan#7777"), (Lines{{QStringLiteral("hi"), Sender::friendUser},
                                              {QStringLiteral("hi"), Sender::currentUser}}));
    EXPECT_EQ(transcripts.size(), 3);

    // Later uses within the launch see the same messages, whatever the time.
    const auto firstIDs = transcripts.value(QStringLiteral("mochi.fan#7777"));
    clock.advance(seconds(3600));
    EXPECT_EQ(seed.directMessagesByFriendID().value(QStringLiteral("mochi.fan#7777")), firstIDs);
}

TEST(SocialSeedData, EachLaunchGivesTheMessagesFreshIDs)
{
    VirtualClock clock;
    QSet<QUuid> ids;
    qsizetype count = 0;
    for (int launch = 0; launch < 2; ++launch) {
        const Seed seed({.clock = clock});
        for (const auto& transcript : seed.directMessagesByFriendID())
            for (const PlumoraMenuDirectChatMessage& message : transcript) {
                EXPECT_FALSE(message.id.isNull());
                ids.insert(message.id);
                ++count;
            }
    }
    EXPECT_EQ(ids.size(), count);
}

TEST(SocialSeedData, ReplySamples)
{
    EXPECT_EQ(Seed::giftReplySamples(),
              (QStringList{"A gift?? Thank you.", "That landed. You're on a streak now.",
                           "Fablewisp gift delivery is elite.", "Received. Sending grateful energy back."}));
    EXPECT_EQ(Seed::emojiReplySamples(),
              (QStringList{"Received! Thank you.", "That made me laugh.",
                           "Fablewisp delivery service is too strong.", "Right back at you."}));
    EXPECT_EQ(Seed::directReplySamples(),
              (QStringList{"Hey! I'm here.", "That looks good from my side.", "Let's hang out later.",
                           "Haha nice.", "Cool, keep me posted."}));
}

} // namespace
} // namespace plumora::testing
