#include "PlumoraApp/Progression/Sync/ProgressionSyncMerge.h"
#include "PlumoraAppSupport/JsonRecord.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <ostream>

namespace plumora {

// Failures show the records as their stored JSON.
void PrintTo(const PlumoraEmberState& state, std::ostream* out)
{
    *out << record::encodeRecord(state).dump();
}
void PrintTo(const PlumoraCollectionState& state, std::ostream* out)
{
    *out << record::encodeRecord(state).dump();
}
void PrintTo(const PlumoraGrantLedgerState& state, std::ostream* out)
{
    *out << record::encodeRecord(state).dump();
}

namespace {

using namespace ProgressionSyncMerge;
using Status = PlumoraPendingGrant::Status;
using WarmLine = PlumoraEmberState::WarmLine;

// The catalog's order of part accessories, packs in ascending ID order:
// dizo: striped_scarf (3 parts), sunglasses (5), banana_hat (5);
// zuva: top_hat (3), scarf (5), lotus_flower (5).

PlumoraEmberState ember(qint64 streak, std::optional<QString> day, qint64 cozyDays, qint64 cozyCap,
                        std::set<qint64> milestones, std::optional<WarmLine> warmLine)
{
    return {streak, std::move(day), cozyDays, cozyCap, std::move(milestones), warmLine};
}

TEST(ProgressionSyncMerge, AnAbsentSideYieldsTheOtherSideUnchanged)
{
    const PlumoraEmberState lit = ember(3, "2026-03-10", 1, 2, {3}, std::nullopt);
    EXPECT_EQ(mergeEmber(std::nullopt, lit), lit);
    EXPECT_EQ(mergeEmber(lit, std::nullopt), lit);
    EXPECT_EQ(mergeEmber(std::nullopt, std::nullopt), std::nullopt);

    // Not normalised either: an empty owned set stays as it came.
    PlumoraCollectionState collection;
    collection.ownedShopPartAccessoryIDsStore = std::set<QString>{};
    collection.partsByAccessoryID = {{"scarf", 9}};
    EXPECT_EQ(mergeCollection(std::nullopt, collection), collection);
    EXPECT_EQ(mergeCollection(collection, std::nullopt), collection);
    EXPECT_EQ(mergeCollection(std::nullopt, std::nullopt), std::nullopt);

    PlumoraGrantLedgerState grants;
    grants.grants = {{.idempotencyKey = "b"}, {.idempotencyKey = "a"}};
    EXPECT_EQ(mergeGrants(std::nullopt, grants), grants);
    EXPECT_EQ(mergeGrants(grants, std::nullopt), grants);
    EXPECT_EQ(mergeGrants(std::nullopt, std::nullopt), std::nullopt);
}

struct EmberCase
{
    const char* what;
    PlumoraEmberState local;
    PlumoraEmberState remote;
    PlumoraEmberState expected;
};

TEST(ProgressionSyncMerge, EmberStatesOfBothSides)
{
    // clang-format off
    const EmberCase cases[] = {
        {"same day: the longer remote streak supplies day, cozy days and warm line",
         ember(5, "2026-03-10", 1, 2, {3}, WarmLine::keptWarm),
         ember(7, "2026-03-10", 2, 3, {7}, std::nullopt),
         ember(7, "2026-03-10", 2, 3, {3, 7}, std::nullopt)},
        {"same day: the longer local streak keeps this machine's values",
         ember(8, "2026-03-10", 0, 3, {3, 7}, std::nullopt),
         ember(2, "2026-03-10", 2, 2, {}, WarmLine::resetToDayOne),
         ember(8, "2026-03-10", 0, 3, {3, 7}, std::nullopt)},
        {"same day, equal streaks: the local side supplies cozy days and warm line",
         ember(4, "2026-03-10", 0, 2, {}, WarmLine::resetToDayOne),
         ember(4, "2026-03-10", 2, 3, {3}, WarmLine::keptWarm),
         ember(4, "2026-03-10", 0, 3, {3}, WarmLine::resetToDayOne)},
        {"different days: the later remote day wins even with the shorter streak",
         ember(9, "2026-03-10", 2, 2, {3, 7}, std::nullopt),
         ember(1, "2026-03-12", 1, 3, {14}, WarmLine::resetToDayOne),
         ember(1, "2026-03-12", 1, 3, {3, 7, 14}, WarmLine::resetToDayOne)},
        {"different days: the later local day wins even with the shorter streak",
         ember(1, "2026-04-01", 1, 2, {}, WarmLine::keptWarm),
         ember(30, "2026-03-31", 3, 3, {3, 7, 14, 30}, std::nullopt),
         ember(1, "2026-04-01", 1, 3, {3, 7, 14, 30}, WarmLine::keptWarm)},
        {"a local side without a day is the earlier one",
         ember(6, std::nullopt, 2, 2, {3}, WarmLine::keptWarm),
         ember(2, "2026-03-01", 1, 2, {}, std::nullopt),
         ember(2, "2026-03-01", 1, 2, {3}, std::nullopt)},
        {"a remote side without a day is the earlier one",
         ember(2, "2026-03-01", 1, 2, {}, std::nullopt),
         ember(6, std::nullopt, 2, 3, {3}, WarmLine::keptWarm),
         ember(2, "2026-03-01", 1, 3, {3}, std::nullopt)},
    };
    // clang-format on
    for (const EmberCase& row : cases) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(mergeEmber(row.local, row.remote), row.expected);
    }
}

PlumoraCollectionState collection(std::map<QString, qint64> parts, std::set<QString> completed = {},
                                  std::optional<QString> target = std::nullopt,
                                  std::optional<std::set<QString>> owned = std::nullopt,
                                  std::optional<std::map<QString, qint64>> conversions = std::nullopt)
{
    PlumoraCollectionState state;
    state.partsByAccessoryID = std::move(parts);
    state.completedAccessoryIDs = std::move(completed);
    state.activeTargetAccessoryID = std::move(target);
    state.ownedShopPartAccessoryIDsStore = std::move(owned);
    state.duplicateConversionCountByAccessoryID = std::move(conversions);
    return state;
}

TEST(ProgressionSyncMerge, CollectionCountsTakeTheGreaterSideAndCompletedOnesTheCatalogs)
{
    const PlumoraCollectionState local =
        collection({{"top_hat", 1}, {"scarf", 7}, {"sunglasses", 4}}, {"scarf"}, std::nullopt, std::nullopt,
                   std::map<QString, qint64>{{"scarf", 1}});
    const PlumoraCollectionState remote =
        collection({{"sunglasses", 2}, {"lotus_flower", 3}, {"top_hat", 2}}, {"top_hat"}, std::nullopt,
                   std::nullopt, std::map<QString, qint64>{{"scarf", 2}, {"top_hat", 1}});

    const std::optional<PlumoraCollectionState> merged = mergeCollection(local, remote);

    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->completedAccessoryIDs, (std::set<QString>{"scarf", "top_hat"}));
    // scarf was counted past its 5 parts on one side, top_hat completed with 2 of 3 counted.
    EXPECT_EQ(
        merged->partsByAccessoryID,
        (std::map<QString, qint64>{{"top_hat", 3}, {"scarf", 5}, {"sunglasses", 4}, {"lotus_flower", 3}}));
    EXPECT_EQ(merged->duplicateConversionCountByAccessoryID,
              (std::map<QString, qint64>{{"scarf", 2}, {"top_hat", 1}}));
}

TEST(ProgressionSyncMerge, AnAccessoryBoughtWholeKeepsAPartCountOnlyWhenCompleted)
{
    const PlumoraCollectionState local =
        collection({{"sunglasses", 2}, {"banana_hat", 1}}, {}, std::nullopt, std::set<QString>{"sunglasses"});
    const PlumoraCollectionState remote =
        collection({{"top_hat", 3}}, {"top_hat"}, std::nullopt, std::set<QString>{"top_hat"});

    const std::optional<PlumoraCollectionState> merged = mergeCollection(local, remote);

    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->partsByAccessoryID, (std::map<QString, qint64>{{"banana_hat", 1}, {"top_hat", 3}}));
    EXPECT_EQ(merged->ownedShopPartAccessoryIDsStore, (std::set<QString>{"sunglasses", "top_hat"}));
}

TEST(ProgressionSyncMerge, EmptyOwnedSetsAndConversionsAreStoredAsAbsent)
{
    const PlumoraCollectionState local =
        collection({{"scarf", 1}}, {}, std::nullopt, std::set<QString>{}, std::map<QString, qint64>{});
    const PlumoraCollectionState remote = collection({{"scarf", 2}});

    const std::optional<PlumoraCollectionState> merged = mergeCollection(local, remote);

    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->ownedShopPartAccessoryIDsStore, std::nullopt);
    EXPECT_EQ(merged->duplicateConversionCountByAccessoryID, std::nullopt);
}

struct TargetCase
{
    const char* what;
    PlumoraCollectionState local;
    PlumoraCollectionState remote;
    std::optional<QString> expected;
};

TEST(ProgressionSyncMerge, CollectionTargetComesFromTheSideThatGotFurther)
{
    // clang-format off
    const TargetCase cases[] = {
        {"more remote parts: the remote target",
         collection({{"scarf", 2}}, {}, "scarf"),
         collection({{"top_hat", 2}, {"scarf", 1}}, {}, "lotus_flower"),
         "lotus_flower"},
        {"a local completion outweighs more counted remote parts",
         collection({}, {"striped_scarf"}, "banana_hat"),
         collection({{"sunglasses", 2}}, {}, "sunglasses"),
         "banana_hat"},
        // Totals of the merged state would tie, and the catalog would pick top_hat.
        {"the inputs' totals are compared, not the merged state's",
         collection({{"scarf", 4}}, {}, "scarf"),
         collection({{"top_hat", 2}, {"scarf", 1}}, {}, "top_hat"),
         "scarf"},
        {"equal totals: the earlier in the catalog, though later as text",
         collection({{"scarf", 2}}, {}, "scarf"),
         collection({{"top_hat", 2}}, {}, "top_hat"),
         "top_hat"},
        {"equal totals, only the remote target in the catalog: the remote target",
         collection({{"scarf", 1}}, {}, "acorn_cap"),
         collection({{"scarf", 1}}, {}, "lotus_flower"),
         "lotus_flower"},
        {"equal totals, no local target: the remote target",
         collection({{"scarf", 1}}),
         collection({{"scarf", 1}}, {}, "scarf"),
         "scarf"},
        {"the winning target owned through the shop on the other side is cleared",
         collection({{"sunglasses", 4}}, {}, "sunglasses"),
         collection({}, {}, "scarf", std::set<QString>{"sunglasses"}),
         std::nullopt},
    };
    // clang-format on
    for (const TargetCase& row : cases) {
        SCOPED_TRACE(row.what);
        const std::optional<PlumoraCollectionState> merged = mergeCollection(row.local, row.remote);
        ASSERT_TRUE(merged);
        EXPECT_EQ(merged->activeTargetAccessoryID, row.expected);
    }
}

TEST(ProgressionSyncMerge, TotalProgressCountsCompletedAccessoriesAtTheirCatalogSize)
{
    // top_hat needs 3, an accessory outside the catalog 5; counted parts add on top.
    EXPECT_EQ(
        collectionTotalProgress(collection({{"scarf", 2}, {"sunglasses", 1}}, {"top_hat", "acorn_cap"})), 11);
    EXPECT_EQ(collectionTotalProgress(collection({})), 0);
}

struct TieCase
{
    const char* what;
    QString first;
    QString second;
    QString expected;
};

TEST(ProgressionSyncMerge, TieBreakOfTwoTargetsDoesNotDependOnTheirOrder)
{
    // clang-format off
    const TieCase cases[] = {
        {"one pack: its offering order, not the text order", "banana_hat", "striped_scarf", "striped_scarf"},
        {"two packs: the pack sorting first", "lotus_flower", "sunglasses", "sunglasses"},
        {"only one in the catalog: that one", "acorn_cap", "top_hat", "top_hat"},
        {"neither in the catalog: the earlier text", "zeppelin_pin", "acorn_cap", "acorn_cap"},
    };
    // clang-format on
    for (const TieCase& row : cases) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(deterministicTarget(row.first, row.second), row.expected);
        EXPECT_EQ(deterministicTarget(row.second, row.first), row.expected);
    }
}

TEST(ProgressionSyncMerge, TieBreakWithAnAbsentOrEqualTarget)
{
    EXPECT_EQ(deterministicTarget(std::nullopt, QString("scarf")), "scarf");
    EXPECT_EQ(deterministicTarget(QString("acorn_cap"), std::nullopt), "acorn_cap");
    EXPECT_EQ(deterministicTarget(QString("scarf"), QString("scarf")), "scarf");
    EXPECT_EQ(deterministicTarget(std::nullopt, std::nullopt), std::nullopt);
}

PlumoraPendingGrant grant(const QString& key, Status status = Status::pending, bool revealPending = false,
                          qint64 tokenDelta = 10, double createdAt = 0)
{
    PlumoraPendingGrant made;
    made.idempotencyKey = key;
    made.status = status;
    made.revealPending = revealPending;
    made.tokenDelta = tokenDelta;
    made.createdAt = ReferenceDate::fromSecondsSinceReference(createdAt);
    made.localDay = "2026-03-10";
    return made;
}

PlumoraGrantLedgerState ledger(std::vector<PlumoraPendingGrant> grants)
{
    return {std::move(grants)};
}

struct GrantCase
{
    const char* what;
    PlumoraPendingGrant local;
    PlumoraPendingGrant remote;
    PlumoraPendingGrant expected;
};

TEST(ProgressionSyncMerge, AGrantOnBothSidesIsConfirmedOrRevealedWhereverThatHappened)
{
    // clang-format off
    const GrantCase cases[] = {
        {"confirmed remotely: confirmed, the local copy's fields",
         grant("k", Status::pending, false, 5), grant("k", Status::confirmed, false, 9),
         grant("k", Status::confirmed, false, 5)},
        {"confirmed here: stays confirmed",
         grant("k", Status::confirmed), grant("k", Status::pending), grant("k", Status::confirmed)},
        {"pending on both: pending", grant("k"), grant("k"), grant("k")},
        {"revealed remotely: not shown again here",
         grant("k", Status::pending, true), grant("k", Status::pending, false), grant("k", Status::pending, false)},
        {"revealed here: stays revealed",
         grant("k", Status::pending, false), grant("k", Status::pending, true), grant("k", Status::pending, false)},
        {"unrevealed on both: still to reveal",
         grant("k", Status::pending, true), grant("k", Status::pending, true), grant("k", Status::pending, true)},
    };
    // clang-format on
    for (const GrantCase& row : cases) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(mergeGrants(ledger({row.local}), ledger({row.remote})), ledger({row.expected}));
    }
}

TEST(ProgressionSyncMerge, MergedGrantsKeepEveryKeyOnceInKeyOrder)
{
    // Created c, a, b: the result follows the keys, not the creation times.
    const PlumoraGrantLedgerState local =
        ledger({grant("c", Status::pending, false, 1, 100), grant("a", Status::pending, false, 2, 300),
                grant("c", Status::confirmed, false, 3, 400)});
    const PlumoraGrantLedgerState remote = ledger({grant("b", Status::confirmed, true, 4, 200)});

    EXPECT_EQ(mergeGrants(local, remote),
              ledger({grant("a", Status::pending, false, 2, 300), grant("b", Status::confirmed, true, 4, 200),
                      grant("c", Status::confirmed, false, 3, 400)}));
}

} // namespace
} // namespace plumora
