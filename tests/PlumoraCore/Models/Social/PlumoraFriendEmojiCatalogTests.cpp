#include "PlumoraCore/Models/Social/PlumoraFriendEmojiCatalog.h"
#include "SocialFixtures.h"
#include "TestSupport/QtPrinters.h"

#include <QSet>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using Owner = PlumoraFriendEmojiVisualOwner;
namespace Catalog = PlumoraFriendEmojiCatalog;

QStringList ids(const QList<PlumoraFriendEmoji>& emoji)
{
    QStringList result;
    for (const PlumoraFriendEmoji& entry : emoji)
        result.append(entry.id);
    return result;
}

TEST(EmojiCatalog, RowsFollowTheOwnerOrderAndEachIDNamesItsOwner)
{
    const auto& rows = Catalog::rows();
    ASSERT_EQ(rows.size(), qsizetype(allCases<Owner>.size()));
    QSet<QString> seen;
    qsizetype total = 0;
    for (qsizetype index = 0; index < rows.size(); ++index) {
        for (const PlumoraFriendEmoji& entry : rows[index]) {
            SCOPED_TRACE(entry.id.toStdString());
            EXPECT_EQ(entry.visualOwner, allCases<Owner>[std::size_t(index)]);
            EXPECT_EQ(PlumoraFriendEmojiVisualOwners::infer(entry.id), entry.visualOwner);
            EXPECT_FALSE(seen.contains(entry.id)) << "IDs are unique";
            seen.insert(entry.id);
        }
        total += rows[index].size();
    }
    EXPECT_EQ(total, 27);
    EXPECT_EQ(Catalog::all().size(), total);
    EXPECT_EQ(Catalog::all().first(), rows.first().first());
    EXPECT_EQ(Catalog::all().last(), rows.last().last());
}

TEST(EmojiCatalog, LookupsMatchExactlyAndASharedSymbolGivesItsFirstOwner)
{
    struct Case
    {
        const char* name;
        std::optional<PlumoraFriendEmoji> found;
        std::optional<QString> expectedID;
    };
    const Case cases[] = {
        {"an id", Catalog::emoji(QStringLiteral("heart")), QStringLiteral("heart")},
        {"the title is not an id", Catalog::emoji(QStringLiteral("Heart")), std::nullopt},
        {"an id with a trailing space", Catalog::emoji(QStringLiteral("heart ")), std::nullopt},
        {"the heart with its variation selector", Catalog::emojiWithSymbol(QStringLiteral("\u2764\uFE0F")),
         QStringLiteral("heart")},
        {"the heart without its variation selector", Catalog::emojiWithSymbol(QStringLiteral("\u2764")),
         std::nullopt},
        {"laughing is universal before any family", Catalog::emojiWithSymbol(QStringLiteral("\U0001F602")),
         QStringLiteral("laughing")},
        {"sunglasses go to vavad", Catalog::emojiWithSymbol(QStringLiteral("\U0001F60E")),
         QStringLiteral("vavad_sunglasses")},
        {"angry goes to tibbo", Catalog::emojiWithSymbol(QStringLiteral("\U0001F624")),
         QStringLiteral("tibbo_angry")},
        {"sad goes to tibbo", Catalog::emojiWithSymbol(QStringLiteral("\U0001F97A")),
         QStringLiteral("tibbo_sad")},
        {"surprised goes to marlo", Catalog::emojiWithSymbol(QStringLiteral("\U0001F62E")),
         QStringLiteral("marlo_surprised")},
        {"a symbol not in the catalogue", Catalog::emojiWithSymbol(QStringLiteral("\U0001F984")),
         std::nullopt},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.found ? std::optional(row.found->id) : std::nullopt, row.expectedID);
    }
}

TEST(EmojiCatalog, PickerRowsAreTheUniversalRowAndTheCompanionsFamily)
{
    const QStringList universal = ids(Catalog::rows()[0]);
    const QStringList waddlo = ids(Catalog::rows()[4]);
    struct Case
    {
        const char* name;
        std::optional<QString> companionID;
        QList<QStringList> rows;
    };
    const Case cases[] = {
        {"vavad", QStringLiteral("vavad"), {universal, ids(Catalog::rows()[1])}},
        {"the penguin is a waddlo", QStringLiteral("waddlo_penguin"), {universal, waddlo}},
        {"zubbo is a waddlo", QStringLiteral("waddlo_zubbo"), {universal, waddlo}},
        {"doge", QStringLiteral("doge"), {universal, ids(Catalog::rows()[5])}},
        {"the family name is no companion", QStringLiteral("waddlo"), {universal}},
        {"a companion of no emoji family", QStringLiteral("zuva"), {universal}},
        {"universal is no companion", QStringLiteral("universal"), {universal}},
        {"an ID differing in case", QStringLiteral("Vavad"), {universal}},
        {"no companion", std::nullopt, {universal}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        QList<QStringList> shown;
        for (const auto& pickerRow : Catalog::visibleRows(row.companionID))
            shown.append(ids(pickerRow));
        EXPECT_EQ(shown, row.rows);
    }
}

TEST(EmojiOwner, InferredFromTheFamilyPrefixOnly)
{
    struct Case
    {
        const char* name;
        QString emojiID;
        Owner owner;
    };
    const Case cases[] = {
        {"a family name without its underscore", QStringLiteral("doge"), Owner::universal},
        {"a prefix the catalogue has no emoji for", QStringLiteral("tibbo_new_one"), Owner::tibbo},
        {"the prefix must begin the ID", QStringLiteral("my_doge_meme"), Owner::universal},
        {"the prefix is case-sensitive", QStringLiteral("Marlo_wave"), Owner::universal},
        {"the empty ID", QString(), Owner::universal},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PlumoraFriendEmojiVisualOwners::infer(row.emojiID), row.owner);
    }
}

TEST(EmojiJson, AMissingOwnerIsInferredAndWritingGivesAllFourKeys)
{
    const auto emoji =
        PlumoraFriendEmoji::fromJson(socialFixture(QStringLiteral("emoji-without-owner.json")));
    EXPECT_EQ(emoji, Catalog::emoji(QStringLiteral("marlo_saluting")));
    EXPECT_EQ(emoji.toJson(),
              Json::parse(R"({"id": "marlo_saluting", "symbol": "🫡", "title": "Marlo Saluting",
                                              "visualOwner": "marlo"})"));
    EXPECT_EQ(PlumoraFriendEmoji::fromJson(Json::parse(R"({"id": "fire", "symbol": "x", "title": "t",
                                                           "visualOwner": null})"))
                  .visualOwner,
              Owner::universal);
}

TEST(EmojiJson, BrokenObjectsFailNamingTheMember)
{
    struct Case
    {
        const char* name;
        Json object;
        std::string path;
    };
    const Case cases[] = {
        {"an owner no family has", socialFixture(QStringLiteral("broken/emoji-unknown-owner.json")),
         "visualOwner"},
        {"no symbol", Json::parse(R"({"id": "fire", "title": "Fire"})"), "symbol"},
        {"a title that is no text", Json::parse(R"({"id": "fire", "symbol": "x", "title": 3})"), "title"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        try {
            (void)PlumoraFriendEmoji::fromJson(row.object);
            ADD_FAILURE() << "decoded";
        } catch (const JsonDecodeError& error) {
            EXPECT_EQ(error.path(), row.path);
        }
    }
}

} // namespace
} // namespace plumora::testing
