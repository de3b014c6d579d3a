#include "PlumoraCore/Models/Social/PlumoraFriendsValues.h"
#include "PlumoraCore/Models/Social/PlumoraV1FriendsContract.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

namespace Contract = PlumoraV1FriendsContract;

struct ParseRow
{
    const char* name;
    QString typed;
    std::optional<PlumoraParsedFriendID> parsed;
};

PlumoraParsedFriendID id(const char* username, qint64 discriminator)
{
    return {QString::fromUtf8(username), discriminator};
}

QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

TEST(FriendIDParsing, EveryTypedFormParsesOrIsRefused)
{
    const std::vector<ParseRow> rows = {
        {"curly quotes, at sign and spaces around", utf8("  \u201C@Comet#0042\u201D  "), id("comet", 42)},
        {"a space inside the quotes stays", utf8("\u201C comet#0042\u201D"), std::nullopt},
        {"upper case is lowered", utf8("COMET#0042"), id("comet", 42)},
        {"only one at sign is dropped", utf8("@@comet#0042"), std::nullopt},
        {"straight quotes stay", utf8("\"comet#0042\""), std::nullopt},
        {"empty", QString(), std::nullopt},
        {"white space only", utf8(" \t\n"), std::nullopt},
        {"a lone at sign", utf8("@"), std::nullopt},
        {"no separator", utf8("comet"), std::nullopt},
        {"empty discriminator", utf8("comet#"), std::nullopt},
        {"empty username", utf8("#0042"), std::nullopt},
        {"two digits", utf8("comet#42"), std::nullopt},
        {"three digits", utf8("comet#042"), std::nullopt},
        {"five digits", utf8("comet#00042"), std::nullopt},
        {"lowest number", utf8("comet#0000"), id("comet", 0)},
        {"highest number", utf8("comet#9999"), id("comet", 9999)},
        {"a plus sign", utf8("comet#+042"), std::nullopt},
        {"a minus sign", utf8("comet#-042"), std::nullopt},
        {"a space in the number", utf8("comet# 042"), std::nullopt},
        {"a second separator", utf8("comet#00#4"), std::nullopt},
        {"Arabic-Indic digits", utf8("comet#\u0660\u0660\u0664\u0662"), std::nullopt},
        {"full-width digits", utf8("comet#\uFF10\uFF10\uFF14\uFF12"), std::nullopt},
        {"a line break pair in the number", utf8("comet#00\r\n"), std::nullopt},
        {"two characters", utf8("ab#0042"), std::nullopt},
        {"three characters", utf8("abc#0042"), id("abc", 42)},
        {"twenty characters", utf8("abcdefghijklmnopqrst#0042"), id("abcdefghijklmnopqrst", 42)},
        {"twenty-one characters", utf8("abcdefghijklmnopqrstu#0042"), std::nullopt},
        {"a digit first", utf8("9lives#0042"), std::nullopt},
        {"a low line first", utf8("_comet#0042"), std::nullopt},
        {"a full stop first", utf8(".comet#0042"), std::nullopt},
        {"a hyphen first", utf8("-comet#0042"), std::nullopt},
        {"every punctuation allowed inside", utf8("a.b-c_d#0042"), id("a.b-c_d", 42)},
        {"an accented letter", utf8("\u00E9toile#0042"), std::nullopt},
        {"an inner space", utf8("comet tail#0042"), std::nullopt},
        {"a dotted capital I lowers to two scalars", utf8("\u0130ris#0042"), std::nullopt},
    };
    for (const ParseRow& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<PlumoraParsedFriendID> parsed = Contract::parseUserID(row.typed);
        EXPECT_EQ(parsed.has_value(), row.parsed.has_value());
        if (parsed && row.parsed) {
            EXPECT_EQ(parsed->username, row.parsed->username);
            EXPECT_EQ(parsed->discriminator, row.parsed->discriminator);
            EXPECT_EQ(Contract::idPolicy().canonicalUserID(parsed->username, parsed->discriminator),
                      Contract::normalizeInput(row.typed))
                << "a parsed ID's canonical form is its normalised text";
        }
    }
}

TEST(FriendIDParsing, NormalisingTrimsOnlyTheEndsAndKeepsInnerSpaces)
{
    EXPECT_EQ(Contract::normalizeInput(utf8("\u00A0\u2028 @Comet Tail#0042\u0085\t")),
              utf8("comet tail#0042"));
    EXPECT_EQ(Contract::normalizeInput(utf8("\u2018@x\u2019")), utf8("x"));
    EXPECT_EQ(Contract::normalizeInput(utf8("\u201C @Comet\u201D")), utf8(" @comet"))
        << "no second trim, so the at sign is not at the start";
}

TEST(FriendIDParsing, UsernamesMustBeLowerCaseAlready)
{
    EXPECT_FALSE(Contract::isValidUsername(utf8("Comet")));
    EXPECT_TRUE(Contract::isValidUsername(utf8("comet")));
    // A letter with a combining accent is one character but two scalars, the second refused.
    EXPECT_FALSE(Contract::isValidUsername(utf8("abe\u0301")));
}

TEST(FriendIDCanonicalForm, PadsToFourDigitsAndLowersTheName)
{
    const PlumoraFriendsIDPolicy& policy = Contract::idPolicy();
    EXPECT_EQ(policy.canonicalUserID(utf8("Comet"), 42), utf8("comet#0042"));
    EXPECT_EQ(policy.canonicalUserID(utf8("maple"), 7), utf8("maple#0007"));
    EXPECT_EQ(policy.canonicalUserID(utf8("maple"), 0), utf8("maple#0000"));
    EXPECT_EQ(policy.canonicalUserID(utf8("maple"), 12345), utf8("maple#12345"));
    EXPECT_EQ(policy.canonicalUserID(utf8("maple"), -7), utf8("maple#-007")) << "as printf pads it";
}

TEST(FriendRequestWords, MatchExactlyAndListEveryCaseInOrder)
{
    EXPECT_EQ(fromRawValue<PlumoraFriendRequestError>(utf8("alreadyPending")),
              PlumoraFriendRequestError::alreadyPending);
    EXPECT_EQ(fromRawValue<PlumoraFriendRequestError>(utf8("AlreadyPending")), std::nullopt);
    EXPECT_EQ(fromRawValue<PlumoraFriendRequestError>(utf8("already_pending")), std::nullopt);
    EXPECT_EQ(fromRawValue<PlumoraFriendRequestState>(utf8("cancelled")), std::nullopt);
    EXPECT_EQ(fromRawValue<PlumoraFriendRequestState>(utf8("canceled")), PlumoraFriendRequestState::canceled);
    EXPECT_EQ(allCases<PlumoraFriendRequestError>.size(), 10u);
    EXPECT_EQ(allCases<PlumoraFriendRequestState>.size(), 5u);
    EXPECT_EQ(allCases<PlumoraFriendRequestError>.back(), PlumoraFriendRequestError::notAuthenticated);

    int withFullStop = 0;
    for (PlumoraFriendRequestError error : allCases<PlumoraFriendRequestError>)
        withFullStop += userFacingMessage(error).endsWith(u'.') ? 1 : 0;
    EXPECT_EQ(withFullStop, 1) << "only the sign-in sentence ends with a full stop";
    EXPECT_EQ(userFacingMessage(PlumoraFriendRequestError::alreadyFriends), utf8("You're already friends"));

    EXPECT_EQ(friendRequestErrorNamedIn(utf8("rateLimited then unknownUser")),
              PlumoraFriendRequestError::unknownUser)
        << "the first case in case order wins, not the first in the text";
    EXPECT_EQ(friendRequestErrorNamedIn(utf8("AlreadyPending")), std::nullopt);
}

TEST(FriendMessageConversion, TheSenderIsTheFriendOnlyWhenTheFriendWroteIt)
{
    PlumoraFriendMessage message;
    message.messageID = QUuid::createUuid();
    message.senderID = QUuid::createUuid();
    message.body = utf8("hi");
    message.createdAt = QDateTime(QDate(2025, 1, 31), QTime(9, 5), Qt::UTC);
    const PlumoraMenuDirectChatMessage fromFriend = message.directChatMessage(message.senderID);
    EXPECT_EQ(fromFriend.sender, PlumoraMenuDirectChatMessage::Sender::friendUser);
    EXPECT_EQ(fromFriend.id, message.messageID);
    EXPECT_EQ(fromFriend.sentAt, message.createdAt);
    EXPECT_EQ(message.directChatMessage(QUuid::createUuid()).sender,
              PlumoraMenuDirectChatMessage::Sender::currentUser);

    PlumoraFriendMessage withMetadata = message;
    withMetadata.metadata.senderCompanionName = utf8("Tibbo");
    EXPECT_NE(withMetadata, message) << "every member takes part in the comparison";
}

} // namespace
} // namespace plumora::testing
