#pragma once

#include "PlumoraServices/Configuration/PlumoraFeatureAvailability.h"

#include <QProcessEnvironment>

#include <array>
#include <optional>
#include <string_view>

namespace plumora {

struct PlumoraRuntimeConfig;
struct PlumoraRuntimeFeatureConfig;

// The availability of every optional feature, resolved once from the environment, the
// configuration's "features" and a built-in default per flag. A value: replaced as a whole,
// never changed in place. A default-built record holds the built-in defaults.
struct PlumoraFeatureFlags
{
    PlumoraFeatureAvailability quests = PlumoraFeatureAvailability::visibleDisabled;
    PlumoraFeatureAvailability food = PlumoraFeatureAvailability::visibleDisabled;
    PlumoraFeatureAvailability nooks = PlumoraFeatureAvailability::enabled;
    PlumoraFeatureAvailability globalChat = PlumoraFeatureAvailability::off;
    PlumoraFeatureAvailability supportChat = PlumoraFeatureAvailability::off;
    PlumoraFeatureAvailability shoppingCart = PlumoraFeatureAvailability::visibleDisabled;
    PlumoraFeatureAvailability chatAttachments = PlumoraFeatureAvailability::off;
    PlumoraFeatureAvailability analytics = PlumoraFeatureAvailability::enabled;
    PlumoraFeatureAvailability wakeWord = PlumoraFeatureAvailability::off;
    PlumoraFeatureAvailability memory = PlumoraFeatureAvailability::enabled;
    PlumoraFeatureAvailability voiceAgent = PlumoraFeatureAvailability::off;
    PlumoraFeatureAvailability cloudChatStorage = PlumoraFeatureAvailability::enabled;
    PlumoraFeatureAvailability tokenShop = PlumoraFeatureAvailability::off;
    PlumoraFeatureAvailability stretchReminders = PlumoraFeatureAvailability::enabled;
    PlumoraFeatureAvailability screenAwareQA = PlumoraFeatureAvailability::enabled;
    PlumoraFeatureAvailability questKnock = PlumoraFeatureAvailability::off;
    PlumoraFeatureAvailability questRewardBundle = PlumoraFeatureAvailability::off;
    PlumoraFeatureAvailability emberStreak = PlumoraFeatureAvailability::off;
    PlumoraFeatureAvailability accessoryParts = PlumoraFeatureAvailability::off;
    PlumoraFeatureAvailability rewardRevealV2 = PlumoraFeatureAvailability::off;
    PlumoraFeatureAvailability windowVacuum = PlumoraFeatureAvailability::off;
    PlumoraFeatureAvailability doomscrollSwarm = PlumoraFeatureAvailability::off;
    PlumoraFeatureAvailability doruAmbientEvents = PlumoraFeatureAvailability::off;
    PlumoraFeatureAvailability brainrotMusic = PlumoraFeatureAvailability::off;
    PlumoraFeatureAvailability proactiveCheckins = PlumoraFeatureAvailability::enabled;
    PlumoraFeatureAvailability composio = PlumoraFeatureAvailability::enabled;
    PlumoraFeatureAvailability browserAgent = PlumoraFeatureAvailability::enabled;
    PlumoraFeatureAvailability creatorStudio = PlumoraFeatureAvailability::enabled;

    bool operator==(const PlumoraFeatureFlags&) const = default;

    // Per flag: its environment key, then its older key, whichever first holds a word that
    // parses; else the configured value; else the built-in default. The wake word is always off.
    static PlumoraFeatureFlags resolve(const PlumoraRuntimeConfig& config,
                                       const QProcessEnvironment& environment);
    // The first of `keys` whose value parses, else the configured value, else the default.
    static PlumoraFeatureAvailability availability(const QProcessEnvironment& environment,
                                                   std::initializer_list<const char*> keys,
                                                   std::optional<PlumoraFeatureAvailability> configuredValue,
                                                   PlumoraFeatureAvailability defaultValue);
};

// One row per flag: its name (the key in "features"), where it lives in both records, its
// environment keys (null where it has none) and its built-in default.
struct PlumoraFeatureFlagDescriptor
{
    std::string_view name;
    PlumoraFeatureAvailability PlumoraFeatureFlags::*flag;
    std::optional<PlumoraFeatureAvailability> PlumoraRuntimeFeatureConfig::*configured;
    const char* environmentKey;
    const char* legacyEnvironmentKey;
    PlumoraFeatureAvailability defaultValue;
};

namespace PlumoraFeatureFlagTable {
// Every flag, in the record's order.
const std::array<PlumoraFeatureFlagDescriptor, 28>& all();
} // namespace PlumoraFeatureFlagTable

} // namespace plumora
