// The friends scenarios' checks over plain transcripts: the rounded-up seconds they print, and
// which messages count as the user's own gift marker or emoji delivery.

#include "PlumoraApp/Automation/FriendsAutomationChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace plumora {
namespace {

using namespace FriendsAutomationChecks;
using Sender = PlumoraMenuDirectChatMessage::Sender;
using Payload = PlumoraMenuDirectChatPayload;

PlumoraFriendEmoji heart()
{
    return *PlumoraFriendEmojiCatalog::emojiWithSymbol(QStringLiteral("\u2764\uFE0F"));
}

PlumoraMenuDirectChatMessage message(Payload payload, Sender sender)
{
    return {.id = QUuid::createUuid(), .payload = std::move(payload), .sentAt = {}, .sender = sender};
}

TEST(FriendsAutomationChecks, RemainingSecondsAreRoundedUpAndNeverNegative)
{
    const struct
    {
        const char* name;
        double remaining;
        qint64 printed;
    } rows[] = {
        {"a fraction of a second counts as one", 0.2, 1},
        {"a whole number stays", 97.0, 97},
        {"the matrix's repeat", 119.2, 120},
        {"a fraction above a whole number rounds up", 107.2, 108},
        {"the exact whole number of the repeat", 107.0, 107},
        {"an ended cooldown", 0.0, 0},
        {"a cooldown ended a while ago", -3.5, 0},
        {"not a number", std::nan(""), 0},
        {"no end at all", std::numeric_limits<double>::infinity(), 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(remainingSecondsCeiling(row.remaining), row.printed) << row.name;
}

TEST(FriendsAutomationChecks, TheHeartIsTheCatalogueEntryWithTwoCodePoints)
{
    const PlumoraFriendEmoji emoji = heart();
    EXPECT_EQ(emoji.id, QStringLiteral("heart"));
    EXPECT_EQ(emoji.title, QStringLiteral("Heart"));
    EXPECT_EQ(emoji.visualOwner, PlumoraFriendEmojiVisualOwner::universal);
    EXPECT_EQ(emoji.symbol.toUcs4(), (QList<uint>{0x2764, 0xFE0F}));
    EXPECT_FALSE(PlumoraFriendEmojiCatalog::emojiWithSymbol(QStringLiteral("\u2764")))
        << "the heart without its variation selector is another symbol";
}

TEST(FriendsAutomationChecks, OnlyTheUsersOwnDeliveryOfTheExactEmojiByTheCompanionCounts)
{
    const QString companion = QStringLiteral("Mochi");
    const PlumoraFriendEmoji expected = heart();
    const auto delivery = [&](std::optional<QString> name, PlumoraFriendEmoji emoji, Sender sender) {
        return message(Payload::EmojiDelivery{.companionName = std::move(name), .emoji = std::move(emoji)},
                       sender);
    };
    PlumoraFriendEmoji otherSymbol = expected;
    otherSymbol.symbol = QStringLiteral("\u2764");
    PlumoraFriendEmoji otherID = expected;
    otherID.id = QStringLiteral("red_heart");
    PlumoraFriendEmoji otherTitle = expected;
    otherTitle.title = QStringLiteral("heart");
    PlumoraFriendEmoji otherOwner = expected;
    otherOwner.visualOwner = PlumoraFriendEmojiVisualOwner::tibbo;

    const struct
    {
        const char* name;
        PlumoraMenuDirectChatMessage message;
    } nearMisses[] = {
        {"another companion's name", delivery(QStringLiteral("Tibbo"), expected, Sender::currentUser)},
        {"the name in another case", delivery(QStringLiteral("mochi"), expected, Sender::currentUser)},
        {"no companion name", delivery(std::nullopt, expected, Sender::currentUser)},
        {"another emoji symbol", delivery(companion, otherSymbol, Sender::currentUser)},
        {"another emoji id", delivery(companion, otherID, Sender::currentUser)},
        {"another emoji title", delivery(companion, otherTitle, Sender::currentUser)},
        {"another visual owner", delivery(companion, otherOwner, Sender::currentUser)},
        {"sent by the friend", delivery(companion, expected, Sender::friendUser)},
        {"a system line", delivery(companion, expected, Sender::system)},
        {"the symbol typed as text", message(Payload::Text{expected.symbol}, Sender::currentUser)},
    };
    const PlumoraMenuDirectChatMessage hi = message(Payload::Text{QStringLiteral("hi")}, Sender::friendUser);
    for (const auto& row : nearMisses)
        EXPECT_FALSE(transcriptHasExpectedEmojiDelivery({hi, row.message}, companion, expected)) << row.name;

    EXPECT_FALSE(transcriptHasExpectedEmojiDelivery({}, companion, expected));
    const PlumoraMenuDirectChatMessage sent = delivery(companion, expected, Sender::currentUser);
    EXPECT_TRUE(transcriptHasExpectedEmojiDelivery({sent, hi}, companion, expected))
        << "the whole transcript is scanned, not only its end";
    EXPECT_TRUE(transcriptHasExpectedEmojiDelivery({nearMisses[0].message, hi, sent}, companion, expected));
}

TEST(FriendsAutomationChecks, GiftMarkersCountOnlyTheUsersOwnExactMarker)
{
    const QString marker = Payload(Payload::GiftSent{QStringLiteral("Basil")}).body();
    ASSERT_EQ(marker, QStringLiteral("Sent a gift to Basil 🎁"));
    const QList<PlumoraMenuDirectChatMessage> transcript{
        message(Payload::Text{QStringLiteral("hi")}, Sender::friendUser),
        message(Payload::GiftSent{QStringLiteral("Basil")}, Sender::friendUser),
        message(Payload::Text{marker}, Sender::system),
        message(Payload::Text{QStringLiteral("Sent a gift to Basil")}, Sender::currentUser),
        message(Payload::GiftSent{QStringLiteral("Clover")}, Sender::currentUser),
    };
    EXPECT_TRUE(ownMessageBodiesMatching(transcript, marker).isEmpty());

    QList<PlumoraMenuDirectChatMessage> once = transcript;
    once.append(message(Payload::GiftSent{QStringLiteral("Basil")}, Sender::currentUser));
    EXPECT_EQ(ownMessageBodiesMatching(once, marker), QStringList{marker});
    // The hosted copy of the same gift, read back as text, is a second marker.
    once.append(message(Payload::fromBody(marker), Sender::currentUser));
    EXPECT_EQ(ownMessageBodiesMatching(once, marker), (QStringList{marker, marker}));
}

TEST(FriendsAutomationChecks, BodiesKeepTranscriptOrderAndEveryPayloadsText)
{
    const QList<PlumoraMenuDirectChatMessage> transcript{
        message(Payload::Text{QStringLiteral("hi")}, Sender::friendUser),
        message(Payload::Text{QStringLiteral("gm!! ")}, Sender::friendUser),
        message(Payload::EmojiDelivery{.companionName = QStringLiteral("Mochi"), .emoji = heart()},
                Sender::currentUser),
    };
    EXPECT_EQ(transcriptBodies(transcript),
              (QStringList{QStringLiteral("hi"), QStringLiteral("gm!! "), QStringLiteral("\u2764\uFE0F")}));
    EXPECT_TRUE(transcriptBodies({}).isEmpty());
}

} // namespace
} // namespace plumora
