#include "PlumoraApp/Settings/RemoteFeatureFlagOverrides.h"

#include "PlumoraApp/Settings/AppSettingsModel.h"

#include <array>

namespace plumora {

enum class RemoteFlagFollowUp { none, quests, tokenShop, creatorStudio, integrations };

struct RemoteFeatureFlagOverrides::Row
{
    PlumoraFeatureAvailability PlumoraFeatureFlags::*flag;
    const char* environmentKey;
    // Null where the feature has no older variable.
    const char* legacyEnvironmentKey;
    const char* remoteKey;
    RemoteFlagFollowUp followUp;
};

namespace {

using Flags = PlumoraFeatureFlags;

// The features the remote flags may change, in the order they are applied.
const std::array<RemoteFeatureFlagOverrides::Row, 10>& remoteFlagRows()
{
    using F = RemoteFlagFollowUp;
    static const std::array<RemoteFeatureFlagOverrides::Row, 10> rows{{
        {&Flags::quests, "PLUMORA_FEATURE_QUESTS", "PLUMORA_QUESTS_ENABLED", "quests", F::quests},
        {&Flags::questKnock, "PLUMORA_FEATURE_QUEST_KNOCK", nullptr, "questKnock", F::none},
        {&Flags::questRewardBundle, "PLUMORA_FEATURE_QUEST_REWARD_BUNDLE", nullptr, "questRewardBundle",
         F::none},
        {&Flags::emberStreak, "PLUMORA_FEATURE_EMBER_STREAK", nullptr, "emberStreak", F::none},
        {&Flags::accessoryParts, "PLUMORA_FEATURE_ACCESSORY_PARTS", nullptr, "accessoryParts", F::none},
        {&Flags::rewardRevealV2, "PLUMORA_FEATURE_REWARD_REVEAL_V2", nullptr, "rewardRevealV2", F::none},
        {&Flags::tokenShop, "PLUMORA_FEATURE_TOKEN_SHOP", nullptr, "tokenShop", F::tokenShop},
        {&Flags::composio, "PLUMORA_FEATURE_COMPOSIO", nullptr, "composio", F::integrations},
        {&Flags::browserAgent, "PLUMORA_FEATURE_BROWSER_AGENT", nullptr, "browserAgent", F::none},
        {&Flags::creatorStudio, "PLUMORA_FEATURE_CREATOR_STUDIO", nullptr, "creator_studio",
         F::creatorStudio},
    }};
    return rows;
}

bool environmentPins(const QProcessEnvironment& environment, const char* key)
{
    return key && environment.contains(QString::fromLatin1(key));
}

} // namespace

RemoteFeatureFlagOverrides::RemoteFeatureFlagOverrides(Parts parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
}

void RemoteFeatureFlagOverrides::applyPostHogFeatureFlagOverrides()
{
    const QProcessEnvironment environment = m_parts.environment;
    for (const Row& row : remoteFlagRows())
        applyRow(row, environment);
}

void RemoteFeatureFlagOverrides::applyRow(const Row& row, const QProcessEnvironment& environment)
{
    if (environmentPins(environment, row.environmentKey) ||
        environmentPins(environment, row.legacyEnvironmentKey))
        return;
    const std::optional<PlumoraFeatureAvailability> remote =
        m_parts.remote ? m_parts.remote->availabilityOverride(QString::fromLatin1(row.remoteKey))
                       : std::nullopt;
    if (!remote)
        return;
    PlumoraFeatureFlags flags = m_parts.settings.featureFlags();
    if (flags.*row.flag == *remote)
        return;
    flags.*row.flag = *remote;
    m_parts.settings.setFeatureFlags(flags);
    if (row.followUp == RemoteFlagFollowUp::integrations) {
        Q_EMIT integrationsAvailabilityChanged(m_parts.settings.featureFlags().*row.flag);
        return;
    }
    if (row.followUp == RemoteFlagFollowUp::creatorStudio) {
        Q_EMIT creatorStudioAvailabilityChanged();
        return;
    }
    const PlumoraFeatureAvailability now = m_parts.settings.featureFlags().*row.flag;
    switch (row.followUp) {
    case RemoteFlagFollowUp::quests:
        if (now == PlumoraFeatureAvailability::off)
            Q_EMIT questsSwitchedOff();
        break;
    case RemoteFlagFollowUp::tokenShop:
        if (now == PlumoraFeatureAvailability::off)
            Q_EMIT tokenShopSwitchedOff();
        break;
    case RemoteFlagFollowUp::none:
    case RemoteFlagFollowUp::creatorStudio:
    case RemoteFlagFollowUp::integrations:
        break;
    }
}

QString RemoteFeatureFlagOverrides::tokenShopFlagDiagnostics(const PlumoraFeatureFlags& flags,
                                                             const QString& rawDescription)
{
    return QStringLiteral("resolved=") + rawValue(flags.tokenShop) + QStringLiteral("  •  posthog=") +
           rawDescription;
}

} // namespace plumora
