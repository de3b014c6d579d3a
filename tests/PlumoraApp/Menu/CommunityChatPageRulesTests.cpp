#include "PlumoraApp/Menu/PlumoraMenuCommunityChat.h"

#include <gtest/gtest.h>

#include <vector>

namespace plumora::testing {
namespace {

using namespace PlumoraMenuSurface;

// Tuesday noon, in whatever zone the machine has: every case is built in local time.
const QDateTime noon(QDate(2026, 3, 3), QTime(12, 0), Qt::LocalTime);

PlumoraCommunityChatMessage said(const QString& author, qint64 secondsAfterNoon)
{
    return {.id = QUuid::createUuid(),
            .author = {.id = author, .displayName = author.toUpper()},
            .body = QStringLiteral("hi"),
            .createdAt = noon.addSecs(secondsAfterNoon)};
}

std::vector<qsizetype> clusterSizes(const std::vector<CommunityChatCluster>& clusters)
{
    std::vector<qsizetype> sizes;
    for (const CommunityChatCluster& cluster : clusters)
        sizes.push_back(qsizetype(cluster.messages.size()));
    return sizes;
}

struct ClusterCase
{
    const char* name;
    QList<PlumoraCommunityChatMessage> messages;
    std::vector<qsizetype> sizes;
};

TEST(CommunityChatClusters, GroupOneAuthorsNeighboursUnderFourMinutes)
{
    const std::vector<ClusterCase> cases{
        {"nothing", {}, {}},
        {"239 s apart", {said("a", 0), said("a", 239)}, {2}},
        {"240 s apart", {said("a", 0), said("a", 240)}, {1, 1}},
        {"a run measured from the newest", {said("a", 0), said("a", 200), said("a", 380)}, {3}},
        {"a late arrival 100 s older", {said("a", 0), said("a", 200), said("a", 100)}, {3}},
        {"a late arrival 240 s older", {said("a", 300), said("a", 60)}, {1, 1}},
        {"A, B, A within a minute", {said("a", 0), said("b", 10), said("a", 20)}, {1, 1, 1}},
        {"author ids compared exactly", {said("a", 0), said("A", 10)}, {1, 1}},
    };
    for (const ClusterCase& c : cases)
        EXPECT_EQ(clusterSizes(communityChatClusters(c.messages, QStringLiteral("a"))), c.sizes) << c.name;
}

TEST(CommunityChatClusters, KeepTheOpeningMessagesAuthorAndOwnership)
{
    const auto clusters =
        communityChatClusters({said("me", 0), said("me", 30), said("b", 40)}, QStringLiteral("me"));
    ASSERT_EQ(clusters.size(), 2u);
    EXPECT_TRUE(clusters[0].isCurrentUser);
    EXPECT_FALSE(clusters[1].isCurrentUser);
    EXPECT_EQ(clusters[0].id(), clusters[0].messages.front().id);
    EXPECT_EQ(clusters[0].timestamp(noon), noon.addSecs(30));
}

// The backend writes author ids in lower case; the profile keeps its id in upper case.
TEST(CommunityChatClusters, AreTheUsersWhateverCaseTheIdIsWrittenIn)
{
    const QString lower = QStringLiteral("6f1c2c3a-0000-4000-8000-00000000a11c");
    const auto clusters =
        communityChatClusters({said(lower, 0), said(QStringLiteral("b"), 5)}, lower.toUpper());
    ASSERT_EQ(clusters.size(), 2u);
    EXPECT_TRUE(clusters[0].isCurrentUser);
    EXPECT_FALSE(clusters[1].isCurrentUser);
}

TEST(CommunityChatClusters, AreAllSomebodyElsesForAGuest)
{
    const auto clusters =
        communityChatClusters({said("a", 0), said("b", 5), said(QString(), 9)}, std::nullopt);
    ASSERT_EQ(clusters.size(), 3u);
    for (const CommunityChatCluster& cluster : clusters)
        EXPECT_FALSE(cluster.isCurrentUser);
}

TEST(CommunityChatTimestampLabel, ReadsJustNowOnlyWhereRelativeTimeIsAsked)
{
    struct Case
    {
        const char* name;
        QDateTime date;
        bool relative;
        QString text;
    };
    const QDateTime afternoon(QDate(2026, 3, 3), QTime(15, 4), Qt::LocalTime);
    const std::vector<Case> cases{
        {"30 s ago, relative", afternoon.addSecs(-30), true, QStringLiteral("just now")},
        {"59 s ago, relative", afternoon.addSecs(-59), true, QStringLiteral("just now")},
        {"in the future, relative", afternoon.addSecs(90), true, QStringLiteral("just now")},
        {"60 s ago, relative", afternoon.addSecs(-60), true, QStringLiteral("3:03 PM")},
        {"20 s ago, not relative", afternoon.addSecs(-20), false, QStringLiteral("3:03 PM")},
        {"earlier today", QDateTime(QDate(2026, 3, 3), QTime(0, 5), Qt::LocalTime), true,
         QStringLiteral("12:05 AM")},
        {"yesterday", QDateTime(QDate(2026, 3, 2), QTime(23, 58), Qt::LocalTime), false,
         QStringLiteral("Mon 11:58 PM")},
        {"a week ago", QDateTime(QDate(2026, 2, 24), QTime(21, 41), Qt::LocalTime), true,
         QStringLiteral("Tue 9:41 PM")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(communityChatTimestampLabel(c.date, c.relative, afternoon), c.text) << c.name;
}

TEST(CommunityChatStatusLine, JoinsTheMessageAndTheSyncWithABullet)
{
    const QDateTime now(QDate(2026, 3, 3), QTime(15, 10), Qt::LocalTime);
    const QDateTime synced(QDate(2026, 3, 3), QTime(15, 4), Qt::LocalTime);
    const QString live = QStringLiteral("Live in Global Chat");
    EXPECT_EQ(communityChatStatusLine(std::nullopt, std::nullopt, now), std::nullopt);
    EXPECT_EQ(communityChatStatusLine(QString(), std::nullopt, now), std::nullopt);
    EXPECT_EQ(communityChatStatusLine(live, std::nullopt, now), live);
    EXPECT_EQ(communityChatStatusLine(QString(), synced, now), QStringLiteral("Synced 3:04 PM"));
    EXPECT_EQ(communityChatStatusLine(live, synced, now),
              QString::fromUtf8("Live in Global Chat \xE2\x80\xA2 Synced 3:04 PM"));
    EXPECT_EQ(communityChatStatusLine(live, now.addSecs(-30), now),
              QString::fromUtf8("Live in Global Chat \xE2\x80\xA2 Synced just now"));
}

TEST(CommunityChatStatePill, PrefersSendingThenSyncingThenLive)
{
    struct Case
    {
        bool sending, loading, live;
        const char* title;
    };
    const std::vector<Case> cases{{true, true, true, "Sending"},
                                  {false, true, true, "Syncing"},
                                  {false, false, true, "Live"},
                                  {false, false, false, "History"},
                                  {true, false, false, "Sending"}};
    for (const Case& c : cases)
        EXPECT_EQ(communityChatStatePill(c.sending, c.loading, c.live).title, QLatin1String(c.title));
    EXPECT_EQ(communityChatStatePill(false, false, false).symbol, QStringLiteral("clock.arrow.circlepath"));
}

TEST(CommunityChatEmptyState, NamesEachChannelsRoom)
{
    EXPECT_EQ(communityChatEmptyState(PlumoraCommunityChatChannel::general).title,
              QStringLiteral("Global Chat is quiet right now."));
    EXPECT_EQ(communityChatEmptyState(PlumoraCommunityChatChannel::support).title,
              QStringLiteral("Support is ready for real questions."));
    EXPECT_EQ(communityChatPlaceholder(PlumoraCommunityChatChannel::support),
              QString::fromUtf8("Message Support\xE2\x80\xA6"));
}

} // namespace
} // namespace plumora::testing
