#include "PlumoraServices/Configuration/PlumoraFeatureFlags.h"

#include "PlumoraServices/Configuration/PlumoraRuntimeConfig.h"

namespace plumora {

namespace {

constexpr PlumoraFeatureFlagDescriptor
flagDescriptor(std::string_view name, PlumoraFeatureAvailability PlumoraFeatureFlags::*flag,
               std::optional<PlumoraFeatureAvailability> PlumoraRuntimeFeatureConfig::*configured,
               const char* environmentKey, const char* legacyEnvironmentKey,
               PlumoraFeatureAvailability defaultValue)
{
    return {name, flag, configured, environmentKey, legacyEnvironmentKey, defaultValue};
}

} // namespace

const std::array<PlumoraFeatureFlagDescriptor, 28>& PlumoraFeatureFlagTable::all()
{
    using F = PlumoraFeatureFlags;
    using C = PlumoraRuntimeFeatureConfig;
    using A = PlumoraFeatureAvailability;
    static constexpr std::array<PlumoraFeatureFlagDescriptor, 28> table = {{
        flagDescriptor("quests", &F::quests, &C::quests, "PLUMORA_FEATURE_QUESTS", "PLUMORA_QUESTS_ENABLED",
                       A::visibleDisabled),
        flagDescriptor("food", &F::food, &C::food, "PLUMORA_FEATURE_FOOD", "PLUMORA_FOOD_ENABLED",
                       A::visibleDisabled),
        flagDescriptor("nooks", &F::nooks, &C::nooks, "PLUMORA_FEATURE_NOOKS", "PLUMORA_NOOKS_ENABLED",
                       A::enabled),
        flagDescriptor("globalChat", &F::globalChat, &C::globalChat, "PLUMORA_FEATURE_GLOBAL_CHAT",
                       "PLUMORA_GLOBAL_CHAT_ENABLED", A::off),
        flagDescriptor("supportChat", &F::supportChat, &C::supportChat, "PLUMORA_FEATURE_SUPPORT_CHAT",
                       "PLUMORA_SUPPORT_CHAT_ENABLED", A::off),
        flagDescriptor("shoppingCart", &F::shoppingCart, &C::shoppingCart, "PLUMORA_FEATURE_SHOPPING_CART",
                       "PLUMORA_SHOPPING_CART_ENABLED", A::visibleDisabled),
        flagDescriptor("chatAttachments", &F::chatAttachments, &C::chatAttachments,
                       "PLUMORA_FEATURE_CHAT_ATTACHMENTS", "PLUMORA_CHAT_ATTACHMENTS_ENABLED", A::off),
        flagDescriptor("analytics", &F::analytics, &C::analytics, "PLUMORA_FEATURE_ANALYTICS",
                       "PLUMORA_ANALYTICS_ENABLED", A::enabled),
        flagDescriptor("wakeWord", &F::wakeWord, &C::wakeWord, "PLUMORA_FEATURE_WAKE_WORD",
                       "PLUMORA_WAKE_WORD_ENABLED", A::off),
        flagDescriptor("memory", &F::memory, &C::memory, "PLUMORA_FEATURE_MEMORY", "PLUMORA_MEMORY_ENABLED",
                       A::enabled),
        flagDescriptor("voiceAgent", &F::voiceAgent, &C::voiceAgent, "PLUMORA_FEATURE_VOICE_AGENT",
                       "PLUMORA_VOICE_AGENT_ENABLED", A::off),
        flagDescriptor("cloudChatStorage", &F::cloudChatStorage, &C::cloudChatStorage,
                       "PLUMORA_FEATURE_CLOUD_CHAT_STORAGE", "PLUMORA_CLOUD_CHAT_STORAGE_ENABLED",
                       A::enabled),
        flagDescriptor("tokenShop", &F::tokenShop, &C::tokenShop, "PLUMORA_FEATURE_TOKEN_SHOP", nullptr,
                       A::off),
        flagDescriptor("stretchReminders", &F::stretchReminders, &C::stretchReminders,
                       "PLUMORA_FEATURE_STRETCH_REMINDERS", "PLUMORA_STRETCH_REMINDERS_ENABLED", A::enabled),
        flagDescriptor("screenAwareQA", &F::screenAwareQA, &C::screenAwareQA,
                       "PLUMORA_FEATURE_SCREEN_AWARE_QA", nullptr, A::enabled),
        flagDescriptor("questKnock", &F::questKnock, &C::questKnock, "PLUMORA_FEATURE_QUEST_KNOCK", nullptr,
                       A::off),
        flagDescriptor("questRewardBundle", &F::questRewardBundle, &C::questRewardBundle,
                       "PLUMORA_FEATURE_QUEST_REWARD_BUNDLE", nullptr, A::off),
        flagDescriptor("emberStreak", &F::emberStreak, &C::emberStreak, "PLUMORA_FEATURE_EMBER_STREAK",
                       nullptr, A::off),
        flagDescriptor("accessoryParts", &F::accessoryParts, &C::accessoryParts,
                       "PLUMORA_FEATURE_ACCESSORY_PARTS", nullptr, A::off),
        flagDescriptor("rewardRevealV2", &F::rewardRevealV2, &C::rewardRevealV2,
                       "PLUMORA_FEATURE_REWARD_REVEAL_V2", nullptr, A::off),
        flagDescriptor("windowVacuum", &F::windowVacuum, &C::windowVacuum, "PLUMORA_FEATURE_WINDOW_VACUUM",
                       nullptr, A::off),
        flagDescriptor("doomscrollSwarm", &F::doomscrollSwarm, &C::doomscrollSwarm,
                       "PLUMORA_FEATURE_DOOMSCROLL_SWARM", nullptr, A::off),
        flagDescriptor("doruAmbientEvents", &F::doruAmbientEvents, &C::doruAmbientEvents,
                       "PLUMORA_FEATURE_DORU_AMBIENT_EVENTS", nullptr, A::off),
        flagDescriptor("brainrotMusic", &F::brainrotMusic, &C::brainrotMusic,
                       "PLUMORA_FEATURE_BRAINROT_MUSIC", nullptr, A::off),
        flagDescriptor("proactiveCheckins", &F::proactiveCheckins, &C::proactiveCheckins,
                       "PLUMORA_FEATURE_PROACTIVE_CHECKINS", nullptr, A::enabled),
        flagDescriptor("composio", &F::composio, &C::composio, "PLUMORA_FEATURE_COMPOSIO", nullptr,
                       A::enabled),
        flagDescriptor("browserAgent", &F::browserAgent, &C::browserAgent, "PLUMORA_FEATURE_BROWSER_AGENT",
                       nullptr, A::enabled),
        flagDescriptor("creatorStudio", &F::creatorStudio, &C::creatorStudio,
                       "PLUMORA_FEATURE_CREATOR_STUDIO", nullptr, A::enabled),
    }};
    return table;
}

PlumoraFeatureAvailability PlumoraFeatureFlags::availability(
    const QProcessEnvironment& environment, std::initializer_list<const char*> keys,
    std::optional<PlumoraFeatureAvailability> configuredValue, PlumoraFeatureAvailability defaultValue)
{
    for (const char* key : keys) {
        const QString name = QString::fromLatin1(key);
        if (!environment.contains(name))
            continue;
        if (const auto parsed = PlumoraFeatureAvailabilities::parse(environment.value(name)))
            return *parsed;
    }
    return configuredValue.value_or(defaultValue);
}

PlumoraFeatureFlags PlumoraFeatureFlags::resolve(const PlumoraRuntimeConfig& config,
                                                 const QProcessEnvironment& environment)
{
    PlumoraFeatureFlags flags;
    for (const PlumoraFeatureFlagDescriptor& descriptor : PlumoraFeatureFlagTable::all()) {
        const std::optional<PlumoraFeatureAvailability> configured =
            config.features ? (*config.features).*descriptor.configured : std::nullopt;
        flags.*descriptor.flag =
            descriptor.legacyEnvironmentKey
                ? availability(environment, {descriptor.environmentKey, descriptor.legacyEnvironmentKey},
                               configured, descriptor.defaultValue)
                : availability(environment, {descriptor.environmentKey}, configured, descriptor.defaultValue);
    }
    return flags;
}

} // namespace plumora
