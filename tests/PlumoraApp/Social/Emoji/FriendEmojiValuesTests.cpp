#include "PlumoraApp/Social/Emoji/PlumoraFriendEmojiReceiveDelivery.h"
#include "PlumoraApp/Social/Emoji/PlumoraFriendEmojiSendModels.h"
#include "PlumoraAppSupport/Json.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

PlumoraFriendEmojiSendRequest fireRequest()
{
    return {.id = QUuid(QStringLiteral("0b6a3c2e-9d41-4f7a-8e55-3c1f2a9b7d10")),
            .emoji = *PlumoraFriendEmojiCatalog::emoji(QStringLiteral("fire")),
            .senderCompanionID = QStringLiteral("doge"),
            .senderCompanionName = QStringLiteral("Doge")};
}

TEST(FriendEmojiSendRequest, EncodesExactlyFourKeysWithTheIdInUpperCaseAndDecodesBackEqual)
{
    const Json json = fireRequest().toJson();
    ASSERT_TRUE(json.is_object());
    EXPECT_EQ(json.size(), 4u);
    EXPECT_EQ(json.at("id").get<std::string>(), "0B6A3C2E-9D41-4F7A-8E55-3C1F2A9B7D10");
    for (const char* key : {"emoji", "senderCompanionID", "senderCompanionName"})
        EXPECT_TRUE(json.contains(key)) << key;
    EXPECT_EQ(PlumoraFriendEmojiSendRequest::fromJson(json), fireRequest());
}

TEST(FriendEmojiSendRequest, ReadsEitherCaseAndIgnoresOtherKeys)
{
    Json json = fireRequest().toJson();
    json["id"] = "0b6a3c2e-9d41-4f7a-8e55-3c1f2a9b7d10";
    json["extra"] = 7;
    EXPECT_EQ(PlumoraFriendEmojiSendRequest::fromJson(json), fireRequest());
}

TEST(FriendEmojiSendRequest, ARecordMissingAKeyOrOfAnotherTypeFails)
{
    struct Row
    {
        const char* what;
        std::function<void(Json&)> spoil;
    };
    const Row rows[] = {
        {"no sender name", [](Json& j) { j.erase("senderCompanionName"); }},
        {"no emoji", [](Json& j) { j.erase("emoji"); }},
        {"an id that is no UUID", [](Json& j) { j["id"] = "not-a-uuid"; }},
        {"a braced id", [](Json& j) { j["id"] = "{0b6a3c2e-9d41-4f7a-8e55-3c1f2a9b7d10}"; }},
        {"a number for the companion", [](Json& j) { j["senderCompanionID"] = 4; }},
    };
    for (const Row& row : rows) {
        Json json = fireRequest().toJson();
        row.spoil(json);
        EXPECT_THROW(PlumoraFriendEmojiSendRequest::fromJson(json), JsonDecodeError) << row.what;
    }
}

TEST(FriendEmojiSendRequest, AStoredQueueWithOneBrokenRecordLoadsEmpty)
{
    Json broken = fireRequest().toJson();
    broken.erase("senderCompanionName");
    EXPECT_EQ(
        PlumoraFriendEmojiSendRequest::decodeQueue({fireRequest().toJson(), fireRequest().toJson()}).size(),
        2u);
    EXPECT_TRUE(PlumoraFriendEmojiSendRequest::decodeQueue({fireRequest().toJson(), broken}).empty());
}

TEST(FriendEmojiPhases, ComeOnlyFromTheirExactWords)
{
    EXPECT_EQ(fromRawValue<PlumoraFriendEmojiSendPhase>(QStringLiteral("pickup")),
              PlumoraFriendEmojiSendPhase::pickup);
    EXPECT_FALSE(fromRawValue<PlumoraFriendEmojiSendPhase>(QStringLiteral("Pickup")));
    EXPECT_FALSE(fromRawValue<PlumoraFriendEmojiSendPhase>(QStringLiteral("picked")));
    EXPECT_EQ(fromRawValue<PlumoraFriendEmojiReceivePhase>(QStringLiteral("presenting")),
              PlumoraFriendEmojiReceivePhase::presenting);
    EXPECT_FALSE(fromRawValue<PlumoraFriendEmojiReceivePhase>(QStringLiteral("Presenting")));
    EXPECT_FALSE(fromRawValue<PlumoraFriendEmojiReceivePhase>(QString()));
}

TEST(FriendEmojiReceiveRequest, DiffersWhenOnlyTheSendersNameDiffers)
{
    PlumoraFriendEmojiReceiveDeliveryRequest one{.id = QUuid::createUuid(),
                                                 .friendID = QStringLiteral("f1"),
                                                 .senderDisplayName = QStringLiteral("Maren")};
    PlumoraFriendEmojiReceiveDeliveryRequest other = one;
    other.senderDisplayName = QStringLiteral("Maren B.");
    EXPECT_FALSE(one == other);
}

} // namespace
} // namespace plumora::testing
