#include "PlumoraApp/Social/Community/CommunityChatRules.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using namespace CommunityChatRules;
using Channel = PlumoraCommunityChatChannel;
using Kind = CommunityChatSendResult::Kind;

TEST(CommunityChatRules, StatusLineFirstMatchWins)
{
    const QString joining = QStringLiteral("Joining community chat\u2026");
    struct Row
    {
        StatusFacts facts;
        bool joining;
        QString expected;
    } rows[] = {
        {{.loading = true, .liveConnected = true}, true, joining},
        {{.loading = true, .liveConnected = true, .selectedChannel = Channel::support},
         false,
         QStringLiteral("Live in Support")},
        {{}, true, joining},
        {{}, false, QStringLiteral("Connecting community chat\u2026")},
        {{.everSynced = true}, true, QStringLiteral("Browsing Global Chat")},
    };
    for (const Row& row : rows)
        EXPECT_EQ(resolvedCommunityChatStatusMessage(row.facts, row.joining), row.expected);
}

TEST(CommunityChatRules, TheLimitCountsUserPerceivedCharacters)
{
    const QString family = QString::fromUtf8("👨‍👩‍👧"); // one character, eight UTF-16 units
    const QString accented = QStringLiteral("e\u0301");             // e with a combining acute: one character
    EXPECT_EQ(userPerceivedCharacterCount(family + accented + QStringLiteral("a")), 3);
    EXPECT_FALSE(exceedsMessageLimit(family.repeated(600)));
    EXPECT_TRUE(exceedsMessageLimit(family.repeated(601)));
    EXPECT_FALSE(exceedsMessageLimit(QString(600, QLatin1Char('x'))));
    EXPECT_TRUE(exceedsMessageLimit(QString(601, QLatin1Char('x'))));
    EXPECT_EQ(trimmedCommunityChatBody(QStringLiteral(" \n\thi there \n")), QStringLiteral("hi there"));
}

TEST(CommunityChatRules, TheSameBodySentAgainReusesItsRequestId)
{
    const QUuid remembered = QUuid::createUuid();
    EXPECT_EQ(communityChatRequestID(remembered, QStringLiteral("hi"), QStringLiteral("hi")), remembered);
    EXPECT_NE(communityChatRequestID(remembered, QStringLiteral("hi"), QStringLiteral("hi!")), remembered);
    EXPECT_FALSE(communityChatRequestID(std::nullopt, QStringLiteral("hi"), QStringLiteral("hi")).isNull());
}

TEST(CommunityChatRules, EachSendOutcomeSetsTheDraftRetryAndTexts)
{
    const PlumoraCommunityChatMessage stored{.id = QUuid::createUuid(), .body = QStringLiteral("hi")};
    struct Row
    {
        const char* name;
        CommunityChatSendResult result;
        bool live;
        bool clearsRetry, restoresDraft, upserts;
        QString statusLine, modelStatus;
    } rows[] = {
        {"sent",
         {Kind::sent, stored},
         false,
         true,
         false,
         true,
         "Sent to Global Chat",
         "Sent a Global Chat message"},
        {"sent live",
         {Kind::sent, stored},
         true,
         true,
         false,
         true,
         "Live in Global Chat",
         "Sent a Global Chat message"},
        {"replayed",
         {Kind::replayed, stored},
         false,
         true,
         false,
         true,
         "Recovered your last Global Chat message",
         "Recovered your last community chat send"},
        {"duplicate without message",
         {Kind::duplicateSuppressed, std::nullopt, 12},
         true,
         false,
         true,
         false,
         "That message just landed already. Edit it or wait 12s.",
         "Fablewisp blocked a duplicate community chat message"},
        {"duplicate with message",
         {Kind::duplicateSuppressed, stored, 1},
         false,
         false,
         true,
         true,
         "That message just landed already. Edit it or wait 1s.",
         "Fablewisp blocked a duplicate community chat message"},
        {"rate limited",
         {Kind::rateLimited, std::nullopt, 30},
         false,
         false,
         true,
         false,
         "You're sending too fast. Wait 30s and try again.",
         "Community chat is rate-limited right now"},
    };
    for (const Row& row : rows) {
        const SendOutcomeEffect effect = sendOutcomeEffect(row.result, Channel::general, row.live);
        EXPECT_EQ(effect.clearsRetry, row.clearsRetry) << row.name;
        EXPECT_EQ(effect.restoresDraft, row.restoresDraft) << row.name;
        EXPECT_EQ(effect.upsert.has_value(), row.upserts) << row.name;
        EXPECT_EQ(effect.statusLine, row.statusLine) << row.name;
        EXPECT_EQ(effect.modelStatusMessage, row.modelStatus) << row.name;
    }
}

TEST(CommunityChatRules, ResyncDelaysDependOnTheLiveStream)
{
    ScriptedRandomSource random{0, 1, 0, 1};
    EXPECT_EQ(resyncDelaySeconds(true, random), 52);
    EXPECT_EQ(resyncDelaySeconds(true, random), 68);
    EXPECT_EQ(resyncDelaySeconds(false, random), 12);
    EXPECT_EQ(resyncDelaySeconds(false, random), 18);
}

TEST(CommunityChatRules, DurationsAreWholeMillisecondsNeverNegative)
{
    using std::chrono::milliseconds;
    EXPECT_EQ(duration(12.3456), milliseconds(12346));
    EXPECT_EQ(duration(0.0005), milliseconds(1)) << "halves round away from zero";
    EXPECT_EQ(duration(-3), milliseconds(0));
    EXPECT_EQ(duration(std::nan("")), milliseconds(0));
}

} // namespace
} // namespace plumora::testing
