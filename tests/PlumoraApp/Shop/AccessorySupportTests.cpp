// The small pieces under the accessory tiles: the stable seed, hex swatches, the drag payload and
// the stable shuffle.
#include "PlumoraApp/Shop/AccessoryDragPayload.h"
#include "PlumoraApp/Shop/AccessoryHexColor.h"
#include "PlumoraApp/Shop/AccessoryShuffle.h"
#include "PlumoraApp/Shop/AccessoryStableSeed.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace plumora::testing {
namespace {

TEST(AccessoryStableSeed, IsTheFnv1aHashOfPackColonSlot)
{
    EXPECT_EQ(plumoraStableSeed(QString(), QString()), 0xaf63b74c8601adadULL);
    EXPECT_EQ(plumoraStableSeed(QStringLiteral("a"), QStringLiteral("b")), 0xe661911904a01160ULL);
    EXPECT_NE(plumoraStableSeed(QStringLiteral("a"), QStringLiteral("b")),
              plumoraStableSeed(QStringLiteral("b"), QStringLiteral("a")));
    EXPECT_NE(plumoraStableSeed(QStringLiteral("Mochi"), QStringLiteral("head")),
              plumoraStableSeed(QStringLiteral("mochi"), QStringLiteral("head")))
        << "no case folding";
    // UTF-8 bytes, not UTF-16 units.
    EXPECT_NE(plumoraStableSeed(QStringLiteral("é"), QString()),
              plumoraStableSeed(QStringLiteral("e"), QString()));
}

TEST(AccessoryHexColor, ReadsSixAndEightDigitSwatchesOnly)
{
    struct Row
    {
        const char* name;
        QString text;
        std::optional<QColor> colour;
    };
    const Row rows[] = {
        {"opaque red with a hash", QStringLiteral("#FF0000"), QColor(255, 0, 0)},
        {"alpha comes last", QStringLiteral("ff000080"), QColor(255, 0, 0, 128)},
        {"white space around is trimmed", QStringLiteral(" #00ff00\n"), QColor(0, 255, 0)},
        {"shorthand", QStringLiteral("#FFF"), std::nullopt},
        {"empty", QString(), std::nullopt},
        {"a lone hash", QStringLiteral("#"), std::nullopt},
        {"only one hash is removed", QStringLiteral("##FF0000"), std::nullopt},
        {"not hex digits", QStringLiteral("GG0000"), std::nullopt},
        {"a 0x prefix is no hex digit", QStringLiteral("0x1234"), std::nullopt},
        {"a sign is no hex digit", QStringLiteral("+12345"), std::nullopt},
    };
    for (const Row& row : rows) {
        const auto colour = colorFromHex(row.text);
        ASSERT_EQ(colour.has_value(), row.colour.has_value()) << row.name;
        if (colour) {
            EXPECT_EQ(colour->rgba(), row.colour->rgba()) << row.name;
        }
    }
}

TEST(AccessoryDragPayload, CarriesTheThreeIdsUnchanged)
{
    const AccessoryDragPayload payload{QStringLiteral("mochi"), QStringLiteral("hat \"tall\""),
                                       QStringLiteral("red")};
    EXPECT_EQ(AccessoryDragPayload::firstOfDrop(payload.toJsonText()), payload);
    EXPECT_EQ(
        AccessoryDragPayload::firstOfDrop(QLatin1Char('[') + payload.toJsonText() + QStringLiteral(",{}]")),
        payload)
        << "only the first of several counts";
}

TEST(AccessoryDragPayload, RefusesDropsItCannotRead)
{
    for (const char* text : {"", "not json", "[]", R"({"packID": "mochi", "accessoryID": "hat"})",
                             R"({"packID": "mochi", "accessoryID": "hat", "variationID": 3})", R"("hat")"})
        EXPECT_EQ(AccessoryDragPayload::firstOfDrop(QString::fromUtf8(text)), std::nullopt) << text;
}

TEST(AccessoryShuffle, SplitMixFromAZeroSeedStartsAtTheIncrement)
{
    // The published SplitMix64 sequence of seed 1234567.
    PlumoraStableRNG reference(1234567);
    EXPECT_EQ(reference.next(), 6457827717110365317ULL);
    EXPECT_EQ(reference.next(), 3203168211198807973ULL);
    EXPECT_EQ(reference.next(), 9817491932198370423ULL);

    PlumoraStableRNG zero(0);
    PlumoraStableRNG increment(PlumoraStableRNG::increment);
    for (int draw = 0; draw < 4; ++draw)
        EXPECT_EQ(zero.next(), increment.next());
}

TEST(AccessoryShuffle, DrawsBelowTheBoundAndShufflesStably)
{
    PlumoraStableRNG random(42);
    for (std::uint64_t bound : {1ULL, 2ULL, 3ULL, 7ULL, 1ULL << 63})
        for (int draw = 0; draw < 50; ++draw)
            EXPECT_LT(random.below(bound), bound);

    std::vector<int> one{7};
    stableShuffle(one, 0);
    EXPECT_EQ(one, std::vector<int>{7});

    std::vector<int> items(12);
    std::iota(items.begin(), items.end(), 0);
    std::vector<int> first = items, second = items;
    stableShuffle(first, 99);
    stableShuffle(second, 99);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, items) << "twelve items stay in order by chance once in 479001600";
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, items) << "a permutation";
}

} // namespace
} // namespace plumora::testing
