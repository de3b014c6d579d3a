#include "PlumoraAppSupport/JsonRecord.h"
#include "PlumoraCore/Models/Social/PlumoraMenuDirectChatMessage.h"
#include "SocialFixtures.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <map>

namespace plumora::testing {
namespace {

using Cursor = PlumoraFriendMessageReadCursor;
using Sender = PlumoraMenuDirectChatMessage::Sender;

const QDateTime kSent(QDate(2026, 4, 22), QTime(9, 30, 0, 250), Qt::UTC);
const QUuid kMessageID = QUuid::fromString(QStringLiteral("6f1c2b9e-3d4a-4e5f-8a7b-1c2d3e4f5a6b"));

TEST(ReadCursor, OnlyAFriendsMessageMarksHowFarTheUserRead)
{
    const PlumoraMenuDirectChatMessage fromFriend{kMessageID, PlumoraMenuDirectChatPayload::Text{"hi"}, kSent,
                                                  Sender::friendUser};
    EXPECT_EQ(fromFriend.readCursor(), (Cursor{kMessageID, ReferenceDate(kSent)}));
    EXPECT_EQ(fromFriend.readCursor()->sentAt.toDateTime(), kSent);

    for (Sender other : {Sender::currentUser, Sender::system}) {
        PlumoraMenuDirectChatMessage message = fromFriend;
        message.sender = other;
        EXPECT_EQ(message.readCursor(), std::nullopt);
    }
}

TEST(ReadCursor, AStoredCursorMapDecodesAndWritesBackAsStored)
{
    const Json stored = socialFixture(QStringLiteral("read-cursors.json"));
    const auto cursors = record::decode<std::map<QString, Cursor>>(stored);
    ASSERT_EQ(cursors.size(), 2u);
    const Cursor& maren = cursors.at(QStringLiteral("maren.k#8820"));
    EXPECT_EQ(maren.messageID, kMessageID);
    EXPECT_EQ(maren.sentAt.toDateTime(), kSent);
    // The IDs go back in upper case and the times as seconds since 2001, as they were read.
    EXPECT_EQ(record::encode(cursors), stored);
    EXPECT_EQ(Json(maren), stored["maren.k#8820"]);
}

TEST(ReadCursor, BothKeysAreRequired)
{
    struct Case
    {
        const char* name;
        Json object;
        std::string path;
    };
    const Case cases[] = {
        {"no sentAt", socialFixture(QStringLiteral("broken/cursor-without-sent-at.json")), "sentAt"},
        {"no messageID", Json::parse(R"({"sentAt": 798543000})"), "messageID"},
        {"sentAt as text", Json::parse(R"({"messageID": "6F1C2B9E-3D4A-4E5F-8A7B-1C2D3E4F5A6B",
                                           "sentAt": "2026-04-22T09:30:00Z"})"),
         "sentAt"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        try {
            (void)record::decodeRecord<Cursor>(row.object);
            ADD_FAILURE() << "decoded";
        } catch (const JsonDecodeError& error) {
            EXPECT_EQ(error.path(), row.path);
        }
    }
}

} // namespace
} // namespace plumora::testing
