// What the social scenarios' runs judge: the friend's emoji at the end of a transcript, the
// remaining cooldown seconds and the time a gift delivery gets to reach its reveal.

#include "PlumoraApp/Automation/SocialAutomationRules.h"

#include <gtest/gtest.h>

#include <limits>

namespace plumora {
namespace {

using namespace SocialAutomationRules;
using Sender = PlumoraMenuDirectChatMessage::Sender;

const PlumoraFriendEmoji kFire{.id = QStringLiteral("fire"),
                               .symbol = QStringLiteral("\U0001F525"),
                               .title = QStringLiteral("Fire"),
                               .visualOwner = PlumoraFriendEmojiVisualOwner::universal};

PlumoraMenuDirectChatMessage emojiMessage(Sender sender, std::optional<QString> companion,
                                          PlumoraFriendEmoji emoji)
{
    return {.id = QUuid::createUuid(),
            .payload = PlumoraMenuDirectChatPayload::EmojiDelivery{std::move(companion), std::move(emoji)},
            .sentAt = QDateTime::currentDateTimeUtc(),
            .sender = sender};
}

PlumoraMenuDirectChatMessage textMessage(const QString& text)
{
    return {.id = QUuid::createUuid(),
            .payload = PlumoraMenuDirectChatPayload::Text{text},
            .sentAt = QDateTime::currentDateTimeUtc(),
            .sender = Sender::friendUser};
}

TEST(SocialAutomationRules, OnlyTheFriendsOwnEmojiFromTheNamedCompanionEndsTheTranscriptAsExpected)
{
    const PlumoraMenuDirectChatMessage expected =
        emojiMessage(Sender::friendUser, QStringLiteral("Vavad"), kFire);
    PlumoraFriendEmoji otherTitle = kFire;
    otherTitle.title = QStringLiteral("Flame");
    PlumoraFriendEmoji otherOwner = kFire;
    otherOwner.visualOwner = PlumoraFriendEmojiVisualOwner::vavad;
    PlumoraFriendEmoji otherSymbol = kFire;
    otherSymbol.symbol = QStringLiteral("\U0001F44D");

    const struct
    {
        const char* name;
        QList<PlumoraMenuDirectChatMessage> transcript;
        bool holds;
    } cases[] = {
        {"the emoji last after hi", {textMessage(QStringLiteral("hi")), expected}, true},
        {"the emoji alone", {expected}, true},
        {"empty", {}, false},
        {"the emoji before a later text", {expected, textMessage(QStringLiteral("hi"))}, false},
        {"sent by the user", {emojiMessage(Sender::currentUser, QStringLiteral("Vavad"), kFire)}, false},
        {"a system message", {emojiMessage(Sender::system, QStringLiteral("Vavad"), kFire)}, false},
        {"another companion", {emojiMessage(Sender::friendUser, QStringLiteral("Bramble"), kFire)}, false},
        {"the name in another case",
         {emojiMessage(Sender::friendUser, QStringLiteral("vavad"), kFire)},
         false},
        {"no companion name", {emojiMessage(Sender::friendUser, std::nullopt, kFire)}, false},
        {"another title", {emojiMessage(Sender::friendUser, QStringLiteral("Vavad"), otherTitle)}, false},
        {"another owner", {emojiMessage(Sender::friendUser, QStringLiteral("Vavad"), otherOwner)}, false},
        {"another symbol", {emojiMessage(Sender::friendUser, QStringLiteral("Vavad"), otherSymbol)}, false},
        {"the symbol as text", {textMessage(QStringLiteral("\U0001F525"))}, false},
    };
    for (const auto& each : cases)
        EXPECT_EQ(transcriptHasExpectedIncomingEmoji(each.transcript, QStringLiteral("Vavad"), kFire),
                  each.holds)
            << each.name;
}

TEST(SocialAutomationRules, TheUsersOwnEmojiCountOnlyMatchesTheCompanionAndTheWholeEmoji)
{
    PlumoraFriendEmoji otherTitle = kFire;
    otherTitle.title = QStringLiteral("Flame");
    const QList<PlumoraMenuDirectChatMessage> transcript{
        textMessage(QStringLiteral("hi")),
        emojiMessage(Sender::currentUser, QStringLiteral("Mochi"), kFire),
        emojiMessage(Sender::friendUser, QStringLiteral("Mochi"), kFire),
        emojiMessage(Sender::currentUser, QStringLiteral("Tansy"), kFire),
        emojiMessage(Sender::currentUser, std::nullopt, kFire),
        emojiMessage(Sender::currentUser, QStringLiteral("Mochi"), otherTitle),
        emojiMessage(Sender::currentUser, QStringLiteral("Mochi"), kFire),
    };
    EXPECT_EQ(currentUserEmojiCount(transcript, QStringLiteral("Mochi"), kFire), 2);
    EXPECT_EQ(currentUserEmojiCount(transcript, QStringLiteral("Tansy"), kFire), 1);
    EXPECT_EQ(currentUserEmojiCount({}, QStringLiteral("Mochi"), kFire), 0);
}

TEST(SocialAutomationRules, TheRevealTimeOutFollowsTheWalkWithinFourAndNineSeconds)
{
    const std::pair<std::optional<double>, double> cases[] = {
        {std::nullopt, 5.3}, {1.0, 4.0}, {2.5, 4.0}, {5.0, 6.5}, {7.5, 9.0}, {20.0, 9.0}, {0.0, 4.0}};
    for (const auto& [duration, timeout] : cases)
        EXPECT_DOUBLE_EQ(giftRevealTimeout(duration), timeout) << duration.value_or(-1);
}

} // namespace
} // namespace plumora
