#include "PlumoraApp/Chat/PersistedChatMessage.h"

#include "PlumoraAppSupport/Json.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

Json storedMessage()
{
    return Json::parse(R"({"version":1,"id":"9B2F0C4E-6A1D-4F3B-8C2E-1D5A7B9E0F11","companionID":"vavad",
        "userKey":"user-1","localSequence":4,"role":"assistant","content":"Hi 🌿","createdAt":"2026-03-01T09:15:42Z"})");
}

TEST(PersistedChatMessageCoding, ReadsTheStoredFormAndWritesItBackKeyForKey)
{
    const PersistedChatMessage message = PersistedChatCoding::decodeMessage(storedMessage());
    EXPECT_EQ(message.localSequence, 4);
    EXPECT_EQ(message.content, QStringLiteral("Hi 🌿"));
    EXPECT_EQ(message.createdAt, QDateTime(QDate(2026, 3, 1), QTime(9, 15, 42), Qt::UTC));
    EXPECT_EQ(PersistedChatCoding::encodeMessage(message), storedMessage());
}

TEST(PersistedChatMessageCoding, LowerCaseIdReadsAsTheSameIdAndIsWrittenUpperCase)
{
    Json json = storedMessage();
    json["id"] = "9b2f0c4e-6a1d-4f3b-8c2e-1d5a7b9e0f11";
    const PersistedChatMessage message = PersistedChatCoding::decodeMessage(json);
    EXPECT_EQ(message.id, QUuid::fromString(QStringLiteral("9B2F0C4E-6A1D-4F3B-8C2E-1D5A7B9E0F11")));
    EXPECT_EQ(PersistedChatCoding::encodeMessage(message)["id"], "9B2F0C4E-6A1D-4F3B-8C2E-1D5A7B9E0F11");
}

TEST(PersistedChatMessageCoding, FractionOfASecondIsDroppedWhenWritten)
{
    PersistedChatMessage message = PersistedChatCoding::decodeMessage(storedMessage());
    message.createdAt = QDateTime(QDate(2026, 3, 1), QTime(9, 15, 42, 900), Qt::UTC);
    const Json written = PersistedChatCoding::encodeMessage(message);
    EXPECT_EQ(written["createdAt"], "2026-03-01T09:15:42Z");
    EXPECT_EQ(PersistedChatCoding::decodeMessage(written).createdAt,
              QDateTime(QDate(2026, 3, 1), QTime(9, 15, 42), Qt::UTC));
}

TEST(PersistedChatMessageCoding, UnknownKeysAreIgnoredAndNotWrittenAgain)
{
    Json json = storedMessage();
    json["mood"] = "sunny";
    EXPECT_FALSE(
        PersistedChatCoding::encodeMessage(PersistedChatCoding::decodeMessage(json)).contains("mood"));
}

struct BrokenMessage
{
    const char* name;
    const char* key;
    Json value; // null with remove=true: the key is taken out
    bool remove = false;
};

class BrokenMessages : public ::testing::TestWithParam<BrokenMessage>
{
};

TEST_P(BrokenMessages, FailToDecodeAndNameTheMember)
{
    Json json = storedMessage();
    if (GetParam().remove)
        json.erase(GetParam().key);
    else
        json[GetParam().key] = GetParam().value;
    try {
        PersistedChatCoding::decodeMessage(json);
        FAIL() << "decoded";
    } catch (const JsonDecodeError& error) {
        EXPECT_EQ(error.path(), GetParam().key);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenMessages,
    ::testing::Values(BrokenMessage{"missingCreatedAt", "createdAt", nullptr, true},
                      BrokenMessage{"sequenceAsText", "localSequence", "4"},
                      BrokenMessage{"nullContent", "content", nullptr},
                      BrokenMessage{"dateWithFraction", "createdAt", "2026-03-01T09:15:42.900Z"},
                      BrokenMessage{"dateWithOffset", "createdAt", "2026-03-01T10:15:42+01:00"},
                      BrokenMessage{"idWithBraces", "id", "{9B2F0C4E-6A1D-4F3B-8C2E-1D5A7B9E0F11}"},
                      BrokenMessage{"versionAsFraction", "version", 1.5},
                      BrokenMessage{"roleAsNumber", "role", 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PersistedChatChunkCoding, OneBadMessageFailsTheWholeChunk)
{
    Json chunk = Json::parse(R"({"version":1,"userKey":"user-1","companionID":"vavad","chunkSequence":7,
        "sealed":false,"messages":[]})");
    chunk["messages"].push_back(storedMessage());
    Json bad = storedMessage();
    bad.erase("createdAt");
    chunk["messages"].push_back(bad);
    try {
        PersistedChatCoding::decodeChunk(chunk);
        FAIL() << "decoded";
    } catch (const JsonDecodeError& error) {
        EXPECT_EQ(error.path(), "messages[1].createdAt");
    }
}

TEST(PersistedChatChunkCoding, EmptyMessagesDecodeAndRoundTrip)
{
    const Json json = Json::parse(R"({"version":1,"userKey":"user-1","companionID":"vavad","chunkSequence":7,
        "sealed":true,"messages":[]})");
    const PersistedChatChunk chunk = PersistedChatCoding::decodeChunk(json);
    EXPECT_TRUE(chunk.messages.empty());
    EXPECT_TRUE(chunk.sealed);
    EXPECT_EQ(chunk.chunkSequence, 7);
    EXPECT_EQ(PersistedChatCoding::encodeChunk(chunk), json);
}

TEST(PersistedChatChunkCoding, ARevisionRoundTripsAndOneBelowOneIsRefused)
{
    Json json = Json::parse(R"({"version":1,"userKey":"user-1","companionID":"vavad","chunkSequence":7,
        "sealed":false,"messages":[],"revision":12})");
    const PersistedChatChunk chunk = PersistedChatCoding::decodeChunk(json);
    EXPECT_EQ(chunk.revision, 12);
    EXPECT_EQ(PersistedChatCoding::encodeChunk(chunk), json);
    for (const Json& revision : {Json(0), Json(-3), Json("12"), Json(1.5)}) {
        json["revision"] = revision;
        EXPECT_THROW(PersistedChatCoding::decodeChunk(json), JsonDecodeError) << revision.dump();
    }
}

} // namespace
} // namespace plumora
