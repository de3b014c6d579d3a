#include "PlumoraServices/Configuration/PlumoraFeatureFlags.h"

#include "PlumoraServices/Configuration/ConfigurationTestSupport.h"
#include "PlumoraServices/Configuration/PlumoraRuntimeConfig.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

using A = PlumoraFeatureAvailability;
using C = PlumoraRuntimeFeatureConfig;
using F = PlumoraFeatureFlags;
using testing::environmentOf;

// The flags as the product defines them, written out here rather than taken from the code's
// own table, so that a wrong key or default in that table shows.
struct FlagRow
{
    const char* name;
    A F::*flag;
    std::optional<A> C::*configured;
    const char* environmentKey;
    const char* legacyKey;
    A defaultValue;
};

const FlagRow kFlagRows[] = {
    FlagRow{"quests", &F::quests, &C::quests, "PLUMORA_FEATURE_QUESTS", "PLUMORA_QUESTS_ENABLED",
            A::visibleDisabled},
    FlagRow{"food", &F::food, &C::food, "PLUMORA_FEATURE_FOOD", "PLUMORA_FOOD_ENABLED", A::visibleDisabled},
    FlagRow{"nooks", &F::nooks, &C::nooks, "PLUMORA_FEATURE_NOOKS", "PLUMORA_NOOKS_ENABLED", A::enabled},
    FlagRow{"globalChat", &F::globalChat, &C::globalChat, "PLUMORA_FEATURE_GLOBAL_CHAT",
            "PLUMORA_GLOBAL_CHAT_ENABLED", A::off},
    FlagRow{"supportChat", &F::supportChat, &C::supportChat, "PLUMORA_FEATURE_SUPPORT_CHAT",
            "PLUMORA_SUPPORT_CHAT_ENABLED", A::off},
    FlagRow{"shoppingCart", &F::shoppingCart, &C::shoppingCart, "PLUMORA_FEATURE_SHOPPING_CART",
            "PLUMORA_SHOPPING_CART_ENABLED", A::visibleDisabled},
    FlagRow{"chatAttachments", &F::chatAttachments, &C::chatAttachments, "PLUMORA_FEATURE_CHAT_ATTACHMENTS",
            "PLUMORA_CHAT_ATTACHMENTS_ENABLED", A::off},
    FlagRow{"analytics", &F::analytics, &C::analytics, "PLUMORA_FEATURE_ANALYTICS",
            "PLUMORA_ANALYTICS_ENABLED", A::enabled},
    FlagRow{"wakeWord", &F::wakeWord, &C::wakeWord, "PLUMORA_FEATURE_WAKE_WORD", "PLUMORA_WAKE_WORD_ENABLED",
            A::off},
    FlagRow{"memory", &F::memory, &C::memory, "PLUMORA_FEATURE_MEMORY", "PLUMORA_MEMORY_ENABLED", A::enabled},
    FlagRow{"voiceAgent", &F::voiceAgent, &C::voiceAgent, "PLUMORA_FEATURE_VOICE_AGENT",
            "PLUMORA_VOICE_AGENT_ENABLED", A::off},
    FlagRow{"cloudChatStorage", &F::cloudChatStorage, &C::cloudChatStorage,
            "PLUMORA_FEATURE_CLOUD_CHAT_STORAGE", "PLUMORA_CLOUD_CHAT_STORAGE_ENABLED", A::enabled},
    FlagRow{"tokenShop", &F::tokenShop, &C::tokenShop, "PLUMORA_FEATURE_TOKEN_SHOP", nullptr, A::off},
    FlagRow{"stretchReminders", &F::stretchReminders, &C::stretchReminders,
            "PLUMORA_FEATURE_STRETCH_REMINDERS", "PLUMORA_STRETCH_REMINDERS_ENABLED", A::enabled},
    FlagRow{"screenAwareQA", &F::screenAwareQA, &C::screenAwareQA, "PLUMORA_FEATURE_SCREEN_AWARE_QA", nullptr,
            A::enabled},
    FlagRow{"questKnock", &F::questKnock, &C::questKnock, "PLUMORA_FEATURE_QUEST_KNOCK", nullptr, A::off},
    FlagRow{"questRewardBundle", &F::questRewardBundle, &C::questRewardBundle,
            "PLUMORA_FEATURE_QUEST_REWARD_BUNDLE", nullptr, A::off},
    FlagRow{"emberStreak", &F::emberStreak, &C::emberStreak, "PLUMORA_FEATURE_EMBER_STREAK", nullptr, A::off},
    FlagRow{"accessoryParts", &F::accessoryParts, &C::accessoryParts, "PLUMORA_FEATURE_ACCESSORY_PARTS",
            nullptr, A::off},
    FlagRow{"rewardRevealV2", &F::rewardRevealV2, &C::rewardRevealV2, "PLUMORA_FEATURE_REWARD_REVEAL_V2",
            nullptr, A::off},
    FlagRow{"windowVacuum", &F::windowVacuum, &C::windowVacuum, "PLUMORA_FEATURE_WINDOW_VACUUM", nullptr,
            A::off},
    FlagRow{"doomscrollSwarm", &F::doomscrollSwarm, &C::doomscrollSwarm, "PLUMORA_FEATURE_DOOMSCROLL_SWARM",
            nullptr, A::off},
    FlagRow{"doruAmbientEvents", &F::doruAmbientEvents, &C::doruAmbientEvents,
            "PLUMORA_FEATURE_DORU_AMBIENT_EVENTS", nullptr, A::off},
    FlagRow{"brainrotMusic", &F::brainrotMusic, &C::brainrotMusic, "PLUMORA_FEATURE_BRAINROT_MUSIC", nullptr,
            A::off},
    FlagRow{"proactiveCheckins", &F::proactiveCheckins, &C::proactiveCheckins,
            "PLUMORA_FEATURE_PROACTIVE_CHECKINS", nullptr, A::enabled},
    FlagRow{"composio", &F::composio, &C::composio, "PLUMORA_FEATURE_COMPOSIO", nullptr, A::enabled},
    FlagRow{"browserAgent", &F::browserAgent, &C::browserAgent, "PLUMORA_FEATURE_BROWSER_AGENT", nullptr,
            A::enabled},
    FlagRow{"creatorStudio", &F::creatorStudio, &C::creatorStudio, "PLUMORA_FEATURE_CREATOR_STUDIO", nullptr,
            A::enabled}};

// A value other than `first` and `second`.
A anotherThan(A first, A second)
{
    for (const A candidate : allCases<A>)
        if (candidate != first && candidate != second)
            return candidate;
    return first;
}

PlumoraRuntimeConfig configWith(std::optional<A> C::*configured, A value)
{
    PlumoraRuntimeConfig config;
    config.features = C{};
    (*config.features).*configured = value;
    return config;
}

QProcessEnvironment environmentWith(std::initializer_list<std::pair<const char*, QString>> variables)
{
    QProcessEnvironment environment;
    for (const auto& [name, value] : variables)
        environment.insert(QString::fromLatin1(name), value);
    return environment;
}

class FeatureFlagResolution : public ::testing::TestWithParam<FlagRow>
{
};

TEST_P(FeatureFlagResolution, TakesTheBuiltInDefaultWithNothingSet)
{
    const FlagRow& row = GetParam();
    EXPECT_EQ(F::resolve(PlumoraRuntimeConfig{}, QProcessEnvironment()).*row.flag, row.defaultValue);
}

TEST_P(FeatureFlagResolution, TakesTheConfiguredValueOverTheDefault)
{
    const FlagRow& row = GetParam();
    const A configured = anotherThan(row.defaultValue, row.defaultValue);
    EXPECT_EQ(F::resolve(configWith(row.configured, configured), QProcessEnvironment()).*row.flag,
              configured);
}

TEST_P(FeatureFlagResolution, TakesItsEnvironmentKeyOverTheConfiguration)
{
    const FlagRow& row = GetParam();
    const A configured = anotherThan(row.defaultValue, row.defaultValue);
    const A fromEnvironment = anotherThan(row.defaultValue, configured);
    const auto environment =
        environmentWith({{row.environmentKey, " " + rawValue(fromEnvironment).toUpper() + " "}});
    EXPECT_EQ(F::resolve(configWith(row.configured, configured), environment).*row.flag, fromEnvironment);
}

TEST_P(FeatureFlagResolution, PassesOverAnEnvironmentValueThatDoesNotParse)
{
    const FlagRow& row = GetParam();
    const A configured = anotherThan(row.defaultValue, row.defaultValue);
    for (const char* unreadable : {"", "maybe"}) {
        const auto environment = environmentWith({{row.environmentKey, QString::fromLatin1(unreadable)}});
        EXPECT_EQ(F::resolve(configWith(row.configured, configured), environment).*row.flag, configured)
            << "value \"" << unreadable << "\"";
    }
}

TEST_P(FeatureFlagResolution, ReadsItsOlderKeyOnlyWhereItHasOne)
{
    const FlagRow& row = GetParam();
    const A fromLegacy = anotherThan(row.defaultValue, row.defaultValue);
    // Where the flag has no older key, the name that pattern would give must not count.
    const QString legacyName =
        row.legacyKey
            ? QString::fromLatin1(row.legacyKey)
            : QString::fromLatin1(row.environmentKey).replace("PLUMORA_FEATURE_", "PLUMORA_") + "_ENABLED";
    QProcessEnvironment environment;
    environment.insert(QString::fromLatin1(row.environmentKey), QStringLiteral("not a word"));
    environment.insert(legacyName, rawValue(fromLegacy));
    EXPECT_EQ(F::resolve(PlumoraRuntimeConfig{}, environment).*row.flag,
              row.legacyKey ? fromLegacy : row.defaultValue);
}

TEST_P(FeatureFlagResolution, ChangingTheFlagAloneMakesRecordsUnequal)
{
    const FlagRow& row = GetParam();
    F changed;
    changed.*row.flag = anotherThan(row.defaultValue, row.defaultValue);
    EXPECT_NE(changed, F{});
}

INSTANTIATE_TEST_SUITE_P(Flags, FeatureFlagResolution, ::testing::ValuesIn(kFlagRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FeatureFlagTable, CoversEveryFlagOfTheRecordOnceWithTheProductsKeys)
{
    const auto& table = PlumoraFeatureFlagTable::all();
    ASSERT_EQ(table.size(), std::size(kFlagRows));
    for (const FlagRow& row : kFlagRows) {
        const auto found = std::find_if(table.begin(), table.end(),
                                        [&](const auto& descriptor) { return descriptor.name == row.name; });
        ASSERT_NE(found, table.end()) << row.name;
        EXPECT_EQ(found->flag, row.flag) << row.name;
        EXPECT_EQ(found->configured, row.configured) << row.name;
    }
}

TEST(FeatureFlagResolution, TheSameInputsGiveEqualRecords)
{
    const auto config = configWith(&C::quests, A::enabled);
    const auto environment = environmentOf({{"PLUMORA_FEATURE_FOOD", "off"}});
    EXPECT_EQ(F::resolve(config, environment), F::resolve(config, environment));
}

TEST(FeatureFlagResolution, ConfigurationFileFeaturesReachTheFlags)
{
    // From the file's JSON through the resolved configuration to the flags.
    const auto file = PlumoraRuntimeConfig::decode(
        R"({"features": {"quests": true, "nooks": false, "food": "coming soon"}})");
    const auto flags =
        F::resolve(PlumoraRuntimeConfig::resolve(QProcessEnvironment(), std::nullopt, file), {});
    EXPECT_EQ(flags.quests, A::enabled);
    EXPECT_EQ(flags.nooks, A::off);
    EXPECT_EQ(flags.food, A::visibleDisabled);
    EXPECT_EQ(flags.analytics, A::enabled);
}

} // namespace
} // namespace plumora
