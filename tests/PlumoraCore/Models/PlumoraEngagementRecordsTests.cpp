// The ember, collection, grant, reveal and engagement records: their values and strict JSON.
#include "PlumoraAppSupport/JsonRecord.h"
#include "PlumoraCore/Models/PlumoraEngagementLedgerState.h"
#include "PlumoraCore/Models/PlumoraRewardRevealContent.h"

#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

Json parsed(const char* text)
{
    return parseJson(std::string_view(text));
}

const char* const kEmber = R"({"streakCount": 4, "cozyDays": 1, "cozyCap": 2, "claimedMilestones": [7, 3]})";
const char* const kGrant = R"({"idempotencyKey": "2026-05-03|mission_claim|d1-adopt", "event": "missionClaim",
    "localDay": "2026-05-03", "createdAt": 799502400.25, "tokenDelta": 15, "revealPending": false,
    "status": "pending"})";

// --- Decoding that must fail, naming the member at fault

struct StrictCase
{
    const char* name;
    const char* record; // which record reads the text
    const char* json;
    const char* expectedPath;
};

void decodeAs(const std::string& record, const Json& json)
{
    if (record == "ember")
        record::decode<PlumoraEmberState>(json);
    else if (record == "collection")
        record::decode<PlumoraCollectionState>(json);
    else if (record == "grants")
        record::decode<PlumoraGrantLedgerState>(json);
    else if (record == "reveal")
        record::decode<PlumoraRewardRevealContent>(json);
    else
        record::decode<PlumoraEngagementLedgerState>(json);
}

class EngagementRecordsStrictness : public ::testing::TestWithParam<StrictCase>
{
};

TEST_P(EngagementRecordsStrictness, RefuseTheRecord)
{
    try {
        decodeAs(GetParam().record, parsed(GetParam().json));
        FAIL() << "decoded";
    } catch (const JsonDecodeError& error) {
        EXPECT_EQ(error.path(), GetParam().expectedPath) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EngagementRecordsStrictness,
    ::testing::Values(
        StrictCase{"emberWithoutCozyCap", "ember",
                   R"({"streakCount": 0, "cozyDays": 1, "claimedMilestones": []})", "cozyCap"},
        StrictCase{"emberUnknownWarmLine", "ember",
                   R"({"streakCount": 0, "cozyDays": 1, "cozyCap": 2, "claimedMilestones": [],
                       "pendingWarmLine": "keptCozy"})",
                   "pendingWarmLine"},
        StrictCase{"emberMilestoneNotANumber", "ember",
                   R"({"streakCount": 0, "cozyDays": 1, "cozyCap": 2, "claimedMilestones": [3, "seven"]})",
                   "claimedMilestones[1]"},
        StrictCase{"collectionWithoutCompleted", "collection", R"({"partsByAccessoryID": {}})",
                   "completedAccessoryIDs"},
        StrictCase{"grantWithoutRevealPending", "grants",
                   R"({"grants": [{"idempotencyKey": "k", "event": "missionClaim", "localDay": "2026-05-03",
                       "createdAt": 1, "tokenDelta": 1, "status": "pending"}]})",
                   "grants[0].revealPending"},
        StrictCase{"grantEventWrittenAnotherWay", "grants",
                   R"({"grants": [{"idempotencyKey": "k", "event": "mission_claim", "localDay": "2026-05-03",
                       "createdAt": 1, "tokenDelta": 1, "revealPending": false, "status": "pending"}]})",
                   "grants[0].event"},
        StrictCase{
            "partDeltaWithoutCompletesTarget", "grants",
            R"({"grants": [{"idempotencyKey": "k", "event": "dailyAllComplete", "localDay": "2026-05-03",
                       "createdAt": 1, "tokenDelta": 1, "revealPending": true, "status": "pending",
                       "partDelta": {"accessoryID": "scarf", "count": 1}}]})",
            "grants[0].partDelta.completesTarget"},
        StrictCase{
            "revealUnknownKind", "reveal",
            R"({"kind": "confetti", "title": "t", "fallbackSymbol": "sparkles", "idempotencyKey": "k"})",
            "kind"},
        StrictCase{"revealWithoutSymbol", "reveal",
                   R"({"kind": "assembly", "title": "t", "idempotencyKey": "k"})", "fallbackSymbol"},
        StrictCase{"engagementWithBrokenEmber", "engagement",
                   R"({"ember": {"streakCount": 0, "cozyDays": 1, "claimedMilestones": []},
                       "collection": {"partsByAccessoryID": {}, "completedAccessoryIDs": []},
                       "grants": {"grants": []}})",
                   "ember.cozyCap"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Ember

TEST(EmberStateRecord, OmitsAbsentOptionalsAndComparesMilestonesAsASet)
{
    const auto ember = record::decode<PlumoraEmberState>(parsed(kEmber));
    EXPECT_FALSE(ember.lastActiveLocalDay);
    EXPECT_FALSE(ember.pendingWarmLine);
    EXPECT_EQ(ember.claimedMilestones, (std::set<qint64>{3, 7}));
    const Json encoded = record::encode(ember);
    EXPECT_FALSE(encoded.contains("lastActiveLocalDay"));
    EXPECT_FALSE(encoded.contains("pendingWarmLine"));
    EXPECT_EQ(record::decode<PlumoraEmberState>(encoded), ember);

    const auto reordered = record::decode<PlumoraEmberState>(
        parsed(R"({"streakCount": 4, "cozyDays": 1, "cozyCap": 2, "claimedMilestones": [3, 7]})"));
    EXPECT_EQ(reordered, ember);
    PlumoraEmberState keptWarm = ember;
    keptWarm.pendingWarmLine = PlumoraEmberState::WarmLine::keptWarm;
    EXPECT_NE(keptWarm, ember);
    EXPECT_EQ(record::encode(keptWarm).at("pendingWarmLine"), "keptWarm");
}

TEST(EmberStateRecord, AFreshEmberHasOneCozyDayOfTwo)
{
    EXPECT_EQ(record::encode(PlumoraEmberState::fresh()),
              parsed(R"({"streakCount": 0, "cozyDays": 1, "cozyCap": 2, "claimedMilestones": []})"));
}

// --- Collection

TEST(CollectionCatalog, KnowsThePartAccessoriesOfEachPack)
{
    EXPECT_EQ(PlumoraCollectionCatalog::partsRequired(QStringLiteral("top_hat")), 3);
    EXPECT_EQ(PlumoraCollectionCatalog::partsRequired(QStringLiteral("banana_hat")), 5);
    for (const char* outside : {"crown", ""}) {
        EXPECT_EQ(PlumoraCollectionCatalog::partsRequired(QString::fromLatin1(outside)), 5) << outside;
        EXPECT_FALSE(PlumoraCollectionCatalog::isPartAccessory(QString::fromLatin1(outside))) << outside;
    }
    EXPECT_TRUE(PlumoraCollectionCatalog::isPartAccessory(QStringLiteral("lotus_flower")));
    EXPECT_EQ(PlumoraCollectionCatalog::partAccessoryIDs(QStringLiteral("dizo")),
              (std::vector<QString>{"striped_scarf", "sunglasses", "banana_hat"}));
    EXPECT_TRUE(PlumoraCollectionCatalog::partAccessoryIDs(QStringLiteral("moss-wisp")).empty());
}

TEST(CollectionStateRecord, CountsConversionsIntoAMapThatAppearsOnFirstUse)
{
    PlumoraCollectionState state;
    state.incrementDuplicateConversionCount(QStringLiteral("scarf"));
    EXPECT_EQ(state.duplicateConversionCountByAccessoryID, (std::map<QString, qint64>{{"scarf", 1}}));
    state.incrementDuplicateConversionCount(QStringLiteral("scarf"));
    EXPECT_EQ(state.duplicateConversionCountByAccessoryID, (std::map<QString, qint64>{{"scarf", 2}}));
}

TEST(CollectionStateRecord, OptionalMembersStayAbsentThroughARoundTrip)
{
    const Json stored =
        parsed(R"({"partsByAccessoryID": {"scarf": 2}, "completedAccessoryIDs": ["top_hat"]})");
    const auto state = record::decode<PlumoraCollectionState>(stored);
    EXPECT_FALSE(state.duplicateConversionCountByAccessoryID);
    EXPECT_FALSE(state.ownedShopPartAccessoryIDsStore);
    EXPECT_FALSE(state.activeTargetAccessoryID);
    EXPECT_EQ(record::encode(state), stored);
    PlumoraCollectionState emptyStore = state;
    emptyStore.ownedShopPartAccessoryIDsStore = std::set<QString>{};
    EXPECT_NE(emptyStore, state) << "an absent set differs from an empty one";
}

// --- Grants

TEST(GrantLedgerRecord, RoundTripsInOrderWithAndWithoutParts)
{
    PlumoraGrantLedgerState ledger;
    ledger.grants.push_back(record::decode<PlumoraPendingGrant>(parsed(kGrant)));
    PlumoraPendingGrant bonus = ledger.grants.front();
    bonus.idempotencyKey = QStringLiteral("2026-05-03|daily_all_complete");
    bonus.event = PlumoraPendingGrant::Event::dailyAllComplete;
    bonus.partDelta =
        PlumoraPendingGrant::PartDelta{.accessoryID = QString(), .count = 1, .completesTarget = false};
    bonus.revealPending = true;
    ledger.grants.push_back(bonus);

    EXPECT_FALSE(ledger.grants.front().partDelta);
    EXPECT_EQ(ledger.grants.front().createdAt, ReferenceDate::fromSecondsSinceReference(799502400.25));
    const Json encoded = record::encode(ledger);
    EXPECT_FALSE(encoded.at("grants").at(0).contains("partDelta"));
    EXPECT_EQ(encoded.at("grants").at(0).at("createdAt"), 799502400.25);
    EXPECT_EQ(encoded.at("grants").at(1).at("partDelta").at("accessoryID"), "")
        << "bonus parts with no accessory left to earn keep the empty ID";
    EXPECT_EQ(record::decode<PlumoraGrantLedgerState>(encoded), ledger);
    EXPECT_EQ(ledger.grants.back().id(), "2026-05-03|daily_all_complete");
}

TEST(GrantLedgerRecord, AConfirmedCopyIsAnotherValue)
{
    const auto pending = record::decode<PlumoraPendingGrant>(parsed(kGrant));
    PlumoraPendingGrant confirmed = pending;
    confirmed.status = PlumoraPendingGrant::Status::confirmed;
    EXPECT_NE(confirmed, pending);
    EXPECT_EQ(confirmed.id(), pending.id());
}

// --- Reveals

TEST(RewardRevealRecord, NeedsOnlyKindTitleSymbolAndKey)
{
    const Json minimal = parsed(
        R"({"kind": "assembly", "title": "A spare piece", "fallbackSymbol": "sparkles", "idempotencyKey": "k"})");
    const auto reveal = record::decode<PlumoraRewardRevealContent>(minimal);
    EXPECT_EQ(reveal.kind, PlumoraRewardRevealContent::Kind::assembly);
    EXPECT_FALSE(reveal.iconAssetName || reveal.partProgressBefore || reveal.partProgressAfter ||
                 reveal.partTarget || reveal.tokenAmount);
    EXPECT_EQ(record::encode(reveal), minimal);
    PlumoraRewardRevealContent zeroTokens = reveal;
    zeroTokens.tokenAmount = 0;
    EXPECT_NE(zeroTokens, reveal) << "no tokens differs from zero tokens";
}

// --- The engagement ledger

TEST(EngagementLedgerRecord, AnEmptyObjectIsAValidLedger)
{
    const auto ledger = record::decode<PlumoraEngagementLedgerState>(Json::object());
    EXPECT_EQ(ledger, PlumoraEngagementLedgerState{});
    EXPECT_EQ(record::encode(ledger), Json::object());
}

TEST(EngagementLedgerRecord, AnAbsentEmberIsNotAFreshOne)
{
    const auto onlyGrants =
        record::decode<PlumoraEngagementLedgerState>(parsed(R"({"grants": {"grants": []}})"));
    EXPECT_FALSE(onlyGrants.ember);
    EXPECT_FALSE(onlyGrants.collection);
    EXPECT_EQ(onlyGrants.grants, PlumoraGrantLedgerState{});
    PlumoraEngagementLedgerState withFreshEmber = onlyGrants;
    withFreshEmber.ember = PlumoraEmberState::fresh();
    EXPECT_NE(withFreshEmber, onlyGrants);
    EXPECT_EQ(record::decode<PlumoraEngagementLedgerState>(record::encode(withFreshEmber)), withFreshEmber);
}

} // namespace
} // namespace plumora
