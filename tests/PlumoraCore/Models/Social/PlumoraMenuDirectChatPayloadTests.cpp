#include "PlumoraCore/Models/Social/PlumoraMenuDirectChatPayload.h"
#include "SocialFixtures.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <ostream>

namespace plumora {

// Failures show the case and its text form.
inline void PrintTo(const PlumoraMenuDirectChatPayload& payload, std::ostream* out)
{
    static const char* const kCases[] = {"text", "giftSent", "emojiDelivery", "helpRequest", "helpAccepted"};
    *out << kCases[payload.value.index()] << "(\"" << payload.body().toStdString() << "\"";
    if (const auto* delivery = std::get_if<PlumoraMenuDirectChatPayload::EmojiDelivery>(&payload.value))
        *out << ", companion " << (delivery->companionName ? delivery->companionName->toStdString() : "none")
             << ", " << delivery->emoji.id.toStdString();
    *out << ")";
}

namespace testing {
namespace {

using Payload = PlumoraMenuDirectChatPayload;
using Kind = PlumoraFriendMessageKind;
using Metadata = PlumoraFriendMessageMetadata;

// The markers spelled out as UTF-8 bytes, apart from how the code writes them.
const QString kGift = QString::fromUtf8("\xF0\x9F\x8E\x81");          // U+1F381
const QString kPuzzle = QString::fromUtf8("\xF0\x9F\xA7\xA9");        // U+1F9E9
const QString kYellowHeart = QString::fromUtf8("\xF0\x9F\x92\x9B");   // U+1F49B
const QString kEmDash = QString::fromUtf8("\xE2\x80\x94");            // U+2014
const QString kHeart = QString::fromUtf8("\xE2\x9D\xA4\xEF\xB8\x8F"); // U+2764 U+FE0F
const QString kFire = QString::fromUtf8("\xF0\x9F\x94\xA5");          // U+1F525
const QString kLaughing = QString::fromUtf8("\xF0\x9F\x98\x82");      // U+1F602
const QString kSunglasses = QString::fromUtf8("\xF0\x9F\x98\x8E");    // U+1F60E
const QString kUnicorn = QString::fromUtf8("\xF0\x9F\xA6\x84");       // U+1F984, not in the catalogue

const QString kHelpRequest = kPuzzle + QStringLiteral(" Needs your help to unlock ");
const QString kHelpAccepted =
    kYellowHeart + QStringLiteral(" On it ") + kEmDash + QStringLiteral(" helping unlock ");

PlumoraFriendEmoji emoji(const char* id)
{
    return *PlumoraFriendEmojiCatalog::emoji(QString::fromUtf8(id));
}

Payload delivery(std::optional<QString> companionName, const char* emojiID)
{
    return Payload::EmojiDelivery{std::move(companionName), emoji(emojiID)};
}

// How each reader turns a body into a payload; a row without a kind is the plain parse.
struct ParseCase
{
    const char* name;
    QString body;
    std::optional<Kind> kind;
    Metadata metadata;
    Payload expected;
};

void PrintTo(const ParseCase& row, std::ostream* out)
{
    *out << row.name;
}

class PayloadParsing : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(PayloadParsing, GivesThePayload)
{
    const ParseCase& row = GetParam();
    const Payload parsed =
        row.kind ? Payload::fromBody(row.body, *row.kind, row.metadata) : Payload::fromBody(row.body);
    EXPECT_EQ(parsed, row.expected);
}

const Metadata kNoMetadata;
const QString kMarenGift = QStringLiteral("Sent a gift to Maren ") + kGift;

INSTANTIATE_TEST_SUITE_P(
    Gifts, PayloadParsing,
    ::testing::Values(
        ParseCase{"plainGift", kMarenGift, std::nullopt, kNoMetadata, Payload::GiftSent{"Maren"}},
        ParseCase{"hostedGift", kMarenGift, Kind::giftSent, kNoMetadata, Payload::GiftSent{"Maren"}},
        ParseCase{"textKindReadsGiftsToo", kMarenGift, Kind::text, kNoMetadata, Payload::GiftSent{"Maren"}},
        ParseCase{"plainGiftIsTrimmedFirst", kMarenGift + u'\n', std::nullopt, kNoMetadata,
                  Payload::GiftSent{"Maren"}},
        ParseCase{"hostedGiftWithALineBreakStaysText", kMarenGift + u'\n', Kind::giftSent, kNoMetadata,
                  Payload::Text{kMarenGift + u'\n'}},
        ParseCase{"nameIsKeptUntrimmed", QStringLiteral("Sent a gift to  Maren  ") + kGift, Kind::giftSent,
                  kNoMetadata, Payload::GiftSent{" Maren "}},
        ParseCase{"emptyNameBetweenTheMarkers", QStringLiteral("Sent a gift to  ") + kGift, std::nullopt,
                  kNoMetadata, Payload::GiftSent{""}},
        ParseCase{"overlappingMarkersNameNoOne", QStringLiteral("Sent a gift to ") + kGift, std::nullopt,
                  kNoMetadata, Payload::Text{QStringLiteral("Sent a gift to ") + kGift}},
        ParseCase{"hostedOverlappingMarkersNameNoOne", QStringLiteral("Sent a gift to ") + kGift,
                  Kind::giftSent, kNoMetadata, Payload::Text{QStringLiteral("Sent a gift to ") + kGift}},
        ParseCase{"giftKindLooksForNoHelpMarker", kHelpRequest + QStringLiteral("Star Cape"), Kind::giftSent,
                  kNoMetadata, Payload::Text{kHelpRequest + QStringLiteral("Star Cape")}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Help, PayloadParsing,
    ::testing::Values(
        ParseCase{"helpRequest", kHelpRequest + QStringLiteral("Star Cape"), std::nullopt, kNoMetadata,
                  Payload::HelpRequest{"Star Cape"}},
        ParseCase{"hostedTextHelpRequest", kHelpRequest + QStringLiteral("Star Cape"), Kind::text,
                  kNoMetadata, Payload::HelpRequest{"Star Cape"}},
        ParseCase{"spacesAroundTheAccessoryAreTrimmed", kHelpRequest + QStringLiteral("  Star Cape  "),
                  std::nullopt, kNoMetadata, Payload::HelpRequest{"Star Cape"}},
        ParseCase{"markerWithOnlySpacesStaysText", kHelpRequest + QStringLiteral("   "), std::nullopt,
                  kNoMetadata, Payload::Text{kHelpRequest + QStringLiteral("   ")}},
        ParseCase{"helpAccepted", kHelpAccepted + QStringLiteral("Star Cape"), std::nullopt, kNoMetadata,
                  Payload::HelpAccepted{"Star Cape"}},
        ParseCase{"plainHyphenForTheEmDashStaysText",
                  kYellowHeart + QStringLiteral(" On it - helping unlock Star Cape"), std::nullopt,
                  kNoMetadata,
                  Payload::Text{kYellowHeart + QStringLiteral(" On it - helping unlock Star Cape")}},
        ParseCase{"helpAcceptedWithNoAccessoryStaysText", kHelpAccepted, std::nullopt, kNoMetadata,
                  Payload::Text{kHelpAccepted}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    PlainEmoji, PayloadParsing,
    ::testing::Values(
        ParseCase{"legacyDelivery", QStringLiteral("Mochi delivered ") + kHeart, std::nullopt, kNoMetadata,
                  delivery(QStringLiteral("Mochi"), "heart")},
        ParseCase{"lastDeliveredWins",
                  QStringLiteral("Mochi delivered ") + kHeart + QStringLiteral(" delivered ") + kFire,
                  std::nullopt, kNoMetadata, delivery(QStringLiteral("Mochi delivered ") + kHeart, "fire")},
        ParseCase{"nothingBeforeDeliveredStaysText", QStringLiteral("delivered ") + kHeart, std::nullopt,
                  kNoMetadata, Payload::Text{QStringLiteral("delivered ") + kHeart}},
        ParseCase{"onlySpacesBeforeDeliveredStaysText", QStringLiteral("  delivered ") + kHeart, std::nullopt,
                  kNoMetadata, Payload::Text{QStringLiteral("  delivered ") + kHeart}},
        ParseCase{"symbolNotInTheCatalogueStaysText", QStringLiteral("Mochi delivered ") + kUnicorn,
                  std::nullopt, kNoMetadata, Payload::Text{QStringLiteral("Mochi delivered ") + kUnicorn}},
        ParseCase{"bareSymbolIsText", kHeart, std::nullopt, kNoMetadata, Payload::Text{kHeart}},
        ParseCase{"bareSymbolOfKindTextIsText", kHeart, Kind::text, kNoMetadata, Payload::Text{kHeart}},
        ParseCase{"textKeepsItsSpaces", QStringLiteral("  hello  "), std::nullopt, kNoMetadata,
                  Payload::Text{"  hello  "}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    HostedEmoji, PayloadParsing,
    ::testing::Values(
        ParseCase{"foundByMetadataIDWhateverTheBody", QStringLiteral("anything"), Kind::emojiDelivery,
                  Metadata{.emojiID = "doge_meme", .senderCompanionName = "Rex"},
                  delivery(QStringLiteral("Rex"), "doge_meme")},
        ParseCase{"unknownIDFallsBackToTheFirstOwnerOfTheSymbol", kLaughing, Kind::emojiDelivery,
                  Metadata{.emojiID = "waddlo_giggle"}, delivery(std::nullopt, "laughing")},
        ParseCase{"foundBySymbolWithoutMetadata", kSunglasses, Kind::emojiDelivery, kNoMetadata,
                  delivery(std::nullopt, "vavad_sunglasses")},
        ParseCase{"symbolIsTrimmedFirst", QStringLiteral("  ") + kFire + u'\n', Kind::emojiDelivery,
                  Metadata{.senderCompanionName = "Pip"}, delivery(QStringLiteral("Pip"), "fire")},
        ParseCase{"foundByLegacyTextTakesTheTextsName", QStringLiteral("Mochi delivered ") + kFire,
                  Kind::emojiDelivery, Metadata{.senderCompanionName = "Pip"},
                  delivery(QStringLiteral("Mochi"), "fire")},
        ParseCase{"foundByNothingStaysUntrimmedText", QStringLiteral(" hello\n"), Kind::emojiDelivery,
                  Metadata{.emojiID = "nope"}, Payload::Text{" hello\n"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PayloadBody, MarkersAreExact)
{
    struct Case
    {
        const char* name;
        Payload payload;
        QString body;
    };
    const Case cases[] = {
        {"text unchanged", Payload::Text{" hi "}, QStringLiteral(" hi ")},
        {"gift", Payload::GiftSent{"Maren"}, QStringLiteral("Sent a gift to Maren ") + kGift},
        {"emoji is its bare symbol", delivery(QStringLiteral("Mochi"), "heart"), kHeart},
        {"help request", Payload::HelpRequest{"Star Cape"}, kHelpRequest + QStringLiteral("Star Cape")},
        {"help accepted", Payload::HelpAccepted{"Star Cape"}, kHelpAccepted + QStringLiteral("Star Cape")},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.payload.body().toUtf8(), row.body.toUtf8());
    }
}

TEST(PayloadBody, StructuredCasesReadBackButAnEmojiDoesNot)
{
    struct Case
    {
        const char* name;
        Payload payload;
    };
    const Case roundTrips[] = {
        {"gift", Payload::GiftSent{"Star Baker"}},
        {"gift to the empty name", Payload::GiftSent{""}},
        {"gift to a name with the gift emoji", Payload::GiftSent{kGift + QStringLiteral(" fan")}},
        {"help request", Payload::HelpRequest{"Star Cape"}},
        {"help accepted", Payload::HelpAccepted{"Star Cape"}},
    };
    for (const Case& row : roundTrips) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Payload::fromBody(row.payload.body()), row.payload);
    }
    const Payload heart = delivery(QStringLiteral("Mochi"), "heart");
    EXPECT_EQ(Payload::fromBody(heart.body()), Payload(Payload::Text{kHeart}));
}

TEST(MessageKind, UnknownWordsFailToDecode)
{
    EXPECT_EQ(Json("emoji_delivery").get<Kind>(), Kind::emojiDelivery);
    EXPECT_EQ(Json(rawValue(Kind::giftSent).toStdString()), Json("gift_sent"));
    EXPECT_THROW((void)Json("emojiDelivery").get<Kind>(), JsonDecodeError);
}

TEST(MessageMetadata, AbsentFieldsAreLeftOutAndMissingOrNullReadAsAbsent)
{
    const auto empty = record::decodeRecord<Metadata>(socialFixture(QStringLiteral("metadata-empty.json")));
    EXPECT_EQ(empty, Metadata{});
    EXPECT_EQ(record::encodeRecord(empty), Json::object());

    const auto partial = record::decodeRecord<Metadata>(
        Json::parse(R"({"emojiID": "fire", "senderCompanionName": null, "sender_companion_id": "vavad"})"));
    EXPECT_EQ(partial, Metadata{.emojiID = "fire"});
    EXPECT_EQ(record::encodeRecord(partial), Json::parse(R"({"emojiID": "fire"})"));

    const Metadata full{.emojiID = "doge_meme",
                        .senderCompanionID = "doge",
                        .senderCompanionName = "Rex",
                        .giftID = QUuid::fromString(QStringLiteral("6f1c2b9e-3d4a-4e5f-8a7b-1c2d3e4f5a6b"))};
    EXPECT_EQ(record::decodeRecord<Metadata>(record::encodeRecord(full)), full);
}

TEST(MessageMetadata, AGiftIDThatIsNoUUIDFailsNamingIt)
{
    try {
        (void)record::decodeRecord<Metadata>(Json::parse(R"({"giftID": "gift-1"})"));
        ADD_FAILURE() << "decoded";
    } catch (const JsonDecodeError& error) {
        EXPECT_EQ(error.path(), "giftID");
    }
}

} // namespace
} // namespace testing
} // namespace plumora
