#include "CompanionTestPacks.h"
#include "PlumoraApp/Companion/CompanionAvailabilityPolicy.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using IDList = std::optional<std::vector<QString>>;

QStringList ids(const std::vector<CompanionPack>& packs)
{
    QStringList result;
    for (const CompanionPack& pack : packs)
        result.append(pack.id());
    return result;
}

struct AvailabilityCase
{
    const char* name;
    IDList enabled;
    IDList disabled;
    QStringList visible;
    QStringList available;
};

class PackAvailability : public ::testing::TestWithParam<AvailabilityCase>
{
};

TEST_P(PackAvailability, DecidesWhatIsShownAndWhatCanBeUsed)
{
    const std::vector<CompanionPack> loaded{manifestPack("doru"), manifestPack("Zuva"),
                                            manifestPack("mochi")};
    const auto policy =
        CompanionAvailabilityPolicy::fromConfiguration(GetParam().enabled, GetParam().disabled);
    EXPECT_EQ(ids(policy.visiblePacks(loaded)), GetParam().visible);
    EXPECT_EQ(ids(policy.availablePacks(loaded)), GetParam().available);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PackAvailability,
    ::testing::Values(
        AvailabilityCase{"noListsOfferEverything",
                         std::nullopt,
                         std::nullopt,
                         {"doru", "Zuva", "mochi"},
                         {"doru", "Zuva", "mochi"}},
        AvailabilityCase{"allowListIsTrimmedAndCaseBlind",
                         IDList(std::vector<QString>{" zuva\n", "DORU"}),
                         std::nullopt,
                         {"doru", "Zuva"},
                         {"doru", "Zuva"}},
        AvailabilityCase{"emptyAllowListOffersNothing", IDList(std::vector<QString>{}), std::nullopt, {}, {}},
        AvailabilityCase{
            "blankAllowListIsPresentAndEmpty", IDList(std::vector<QString>{"  "}), std::nullopt, {}, {}},
        AvailabilityCase{"blockedPackIsShownButNotUsable",
                         std::nullopt,
                         IDList(std::vector<QString>{"zuva"}),
                         {"doru", "Zuva", "mochi"},
                         {"doru", "mochi"}},
        AvailabilityCase{"blockListBeatsAllowList",
                         IDList(std::vector<QString>{"doru", "mochi"}),
                         IDList(std::vector<QString>{"MOCHI "}),
                         {"doru", "mochi"},
                         {"doru"}},
        AvailabilityCase{"unknownIdsAreIgnored",
                         IDList(std::vector<QString>{"nobody", "doru"}),
                         IDList(std::vector<QString>{"ghost"}),
                         {"doru"},
                         {"doru"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CompanionInitialPack, PrefersThePersistedSelectionThenZuvaThenTheFirstPack)
{
    const std::vector<CompanionPack> packs{manifestPack("doru"), manifestPack("zuva"), manifestPack("mochi")};
    EXPECT_EQ(CompanionAvailability::preferredInitialPack(packs, QStringLiteral("mochi"))->id(), "mochi");
    EXPECT_EQ(CompanionAvailability::preferredInitialPack(packs, std::nullopt)->id(), "zuva");
    // A persisted pack that is gone, or spelt differently, falls back.
    EXPECT_EQ(CompanionAvailability::preferredInitialPack(packs, QStringLiteral("Mochi"))->id(), "zuva");
    EXPECT_FALSE(CompanionAvailability::preferredInitialPack({}, QStringLiteral("mochi")).has_value());
}

TEST(CompanionInitialPack, MatchesZuvaOnlyWhenSpeltExactly)
{
    const std::vector<CompanionPack> packs{manifestPack("doru"), manifestPack("Zuva")};
    EXPECT_EQ(CompanionAvailability::preferredInitialPack(packs, std::nullopt)->id(), "doru");
}

} // namespace
} // namespace plumora::testing
