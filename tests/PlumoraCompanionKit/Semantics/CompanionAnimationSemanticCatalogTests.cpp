// The role vocabulary, the catalog's queries and its encoded form.

#include "../SemanticFixtures.h"
#include "PlumoraCompanionKit/Semantics/CompanionAnimationSemanticCatalog.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using namespace plumora;
using plumora::testing::catalogOf;
using Role = CompanionAnimationSemanticRole;

TEST(SemanticRole, HasNinetyThreeCasesInTheirFixedOrder)
{
    ASSERT_EQ(allCases<Role>.size(), 93u);
    EXPECT_EQ(allCases<Role>[17], Role::pickupImpactHigh);
    EXPECT_EQ(allCases<Role>[92], Role::legacy);
    EXPECT_EQ(fromRawValue<Role>(QStringLiteral("pickupImpactHigh")), Role::pickupImpactHigh);
    EXPECT_EQ(fromRawValue<Role>(QStringLiteral("PickupImpactHigh")), std::nullopt);
}

TEST(SemanticRole, SortsByNameInByteOrder)
{
    std::vector<Role> roles{Role::lookUp,    Role::lookTime, Role::aiThinking, Role::lookRight,
                            Role::aiTexting, Role::lookDown, Role::lookLeft,   Role::lookUp};
    CompanionAnimationSemanticRoles::sortByName(roles);
    EXPECT_EQ(roles, (std::vector<Role>{Role::aiTexting, Role::aiThinking, Role::lookDown, Role::lookLeft,
                                        Role::lookRight, Role::lookTime, Role::lookUp}));
}

TEST(SemanticCatalog, AnEmptyCatalogAnswersNothing)
{
    const CompanionAnimationSemanticCatalog catalog;
    EXPECT_TRUE(catalog.roles(QStringLiteral("idle")).empty());
    EXPECT_FALSE(catalog.contains(Role::idle));
    EXPECT_TRUE(catalog.animationNamesMatchingAny({Role::idle}).empty());
    EXPECT_TRUE(catalog.animationNamesMatchingAll({}).empty());
    EXPECT_TRUE(catalog.roleCounts().empty());
}

TEST(SemanticCatalog, NamesCompareExactly)
{
    const auto catalog = catalogOf({{QStringLiteral("idle"), {Role::idle}}});
    EXPECT_EQ(catalog.roles(QStringLiteral("idle")), std::vector<Role>{Role::idle});
    EXPECT_TRUE(catalog.roles(QStringLiteral("Idle")).empty());
}

class SemanticCatalogQueries : public ::testing::Test
{
protected:
    CompanionAnimationSemanticCatalog catalog =
        catalogOf({{QStringLiteral("a"), {Role::happy, Role::blink}},
                   {QStringLiteral("b"), {}},
                   {QStringLiteral("c"), {Role::happy}},
                   {QStringLiteral("d"), {Role::blink, Role::smile}}});
};

TEST_F(SemanticCatalogQueries, MatchingAllOfNoRolesListsEveryNameUnmappedIncluded)
{
    EXPECT_EQ(catalog.animationNamesMatchingAll({}), (std::vector<QString>{"a", "b", "c", "d"}));
    EXPECT_TRUE(catalog.animationNamesMatchingAny({}).empty());
}

TEST_F(SemanticCatalogQueries, AnEmptyNameListKeepsNothing)
{
    EXPECT_TRUE(catalog.animationNamesMatchingAny({Role::happy}, std::vector<QString>{}).empty());
    EXPECT_EQ(catalog.animationNamesMatchingAny({Role::happy}), (std::vector<QString>{"a", "c"}));
    EXPECT_EQ(catalog.animationNamesMatchingAny({Role::happy}, std::vector<QString>{"c", "d"}),
              std::vector<QString>{"c"});
}

TEST_F(SemanticCatalogQueries, MatchingAllNeedsEveryRoleAndIgnoresRepeats)
{
    EXPECT_EQ(catalog.animationNamesMatchingAll({Role::blink, Role::happy, Role::blink}),
              std::vector<QString>{"a"});
    EXPECT_EQ(catalog.animationNamesMatchingAny({Role::smile, Role::happy}),
              (std::vector<QString>{"a", "c", "d"}));
}

TEST_F(SemanticCatalogQueries, RoleCountsListOnlyRolesSomeEntryHas)
{
    const auto counts = catalog.roleCounts();
    EXPECT_EQ(counts.at(QStringLiteral("blink")), 2);
    EXPECT_EQ(counts.at(QStringLiteral("happy")), 2);
    EXPECT_FALSE(counts.contains(QStringLiteral("spin")));
}

TEST(SemanticCatalogCoding, KeepsStoredOrderAndRefusesUnknownRoles)
{
    const Json stored =
        parseJson(std::string(R"({"entries": [{"animationName": "x", "roles": ["smile", "blink"],
                                     "sources": ["runtime.pattern"]}], "unmappedAnimationNames": []})"));
    const auto catalog = CompanionAnimationSemanticCatalog::decode(stored);
    EXPECT_EQ(catalog.entries.at(0).roles, (std::vector<Role>{Role::smile, Role::blink}));
    EXPECT_EQ(CompanionAnimationSemanticCatalog::decode(catalog.encode()), catalog);

    Json unknown = stored;
    unknown["entries"][0]["roles"] = {"jumping"};
    EXPECT_THROW(CompanionAnimationSemanticCatalog::decode(unknown), JsonDecodeError);
    Json missing = stored;
    missing["entries"][0].erase("sources");
    EXPECT_THROW(CompanionAnimationSemanticCatalog::decode(missing), JsonDecodeError);
}

} // namespace
