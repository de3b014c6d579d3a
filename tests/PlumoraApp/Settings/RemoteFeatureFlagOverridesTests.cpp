#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/RemoteFeatureFlagOverrides.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "TestSupport/QtPrinters.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <map>

namespace plumora::testing {
namespace {

using A = PlumoraFeatureAvailability;

// The menu hears that quests or the shop went off by these signals, in the order they came.
struct RecordingFollowUps
{
    explicit RecordingFollowUps(RemoteFeatureFlagOverrides& overrides)
    {
        QObject::connect(&overrides, &RemoteFeatureFlagOverrides::questsSwitchedOff, &receiver,
                         [this] { calls.push_back("leaveQuests"); });
        QObject::connect(&overrides, &RemoteFeatureFlagOverrides::tokenShopSwitchedOff, &receiver,
                         [this] { calls.push_back("leaveShop"); });
    }
    QObject receiver;
    std::vector<std::string> calls;
};

// Remote flags the test sets by key.
struct RemoteFlagsTestSource final : RemoteFeatureAvailabilitySource
{
    std::map<QString, PlumoraFeatureAvailability> flags;
    std::optional<PlumoraFeatureAvailability> availabilityOverride(const QString& key) const override
    {
        const auto found = flags.find(key);
        return found == flags.end() ? std::nullopt : std::optional(found->second);
    }
};

class RemoteFlags : public ::testing::Test
{
protected:
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    AppSettingsModel settings{{.defaults = *defaults}};
    RemoteFlagsTestSource source;
    std::map<QString, A>& remote = source.flags;
    QProcessEnvironment environment;
    RemoteFeatureFlagOverrides overrides{
        {.settings = settings, .remote = &source, .environment = environment}};
    RecordingFollowUps followUps{overrides};
    // The creator studio hears of a change by this signal.
    QSignalSpy creatorFollowUp{&overrides, &RemoteFeatureFlagOverrides::creatorStudioAvailabilityChanged};
};

TEST_F(RemoteFlags, ARemoteValueReplacesTheResolvedOneAndRunsItsFollowUp)
{
    remote[QStringLiteral("quests")] = A::off;
    remote[QStringLiteral("tokenShop")] = A::visibleDisabled;
    remote[QStringLiteral("creator_studio")] = A::off;
    overrides.applyPostHogFeatureFlagOverrides();

    EXPECT_EQ(settings.featureFlags().quests, A::off);
    EXPECT_EQ(settings.featureFlags().tokenShop, A::visibleDisabled);
    EXPECT_EQ(settings.featureFlags().creatorStudio, A::off);
    // The shop is shown but disabled, so its page may stay; quests are gone.
    EXPECT_EQ(followUps.calls, (std::vector<std::string>{"leaveQuests"}));
    EXPECT_EQ(creatorFollowUp.count(), 1) << "the creator studio tears down what it runs";
}

TEST_F(RemoteFlags, TheCreatorStudioHearsOnlyOfARealChange)
{
    remote[QStringLiteral("creator_studio")] = A::enabled;
    overrides.applyPostHogFeatureFlagOverrides();
    EXPECT_EQ(creatorFollowUp.count(), 0) << "already enabled";
    remote[QStringLiteral("creator_studio")] = A::visibleDisabled;
    overrides.applyPostHogFeatureFlagOverrides();
    overrides.applyPostHogFeatureFlagOverrides();
    EXPECT_EQ(creatorFollowUp.count(), 1);
    environment.insert(QStringLiteral("PLUMORA_FEATURE_CREATOR_STUDIO"), QStringLiteral("on"));
    remote[QStringLiteral("creator_studio")] = A::off;
    overrides.applyPostHogFeatureFlagOverrides();
    EXPECT_EQ(creatorFollowUp.count(), 1) << "the environment pins the flag";
}

TEST_F(RemoteFlags, TheSameValuesTwiceWriteOnceAndRunNoFollowUpAgain)
{
    remote[QStringLiteral("tokenShop")] = A::off;
    remote[QStringLiteral("quests")] = A::enabled;
    QSignalSpy changed(&settings, &AppSettingsModel::featureFlagsChanged);
    overrides.applyPostHogFeatureFlagOverrides();
    const int afterFirst = changed.count();
    overrides.applyPostHogFeatureFlagOverrides();

    EXPECT_EQ(afterFirst, 1) << "tokenShop was already off; only quests changed";
    EXPECT_EQ(changed.count(), afterFirst);
    EXPECT_TRUE(followUps.calls.empty());
}

struct PinCase
{
    const char* name;
    const char* variable;
    const char* value;
    const char* remoteKey;
    A PlumoraFeatureFlags::*flag;
};

class EnvironmentPins : public RemoteFlags, public ::testing::WithParamInterface<PinCase>
{
};

TEST_P(EnvironmentPins, AnyValueOfTheVariableKeepsTheRemoteFlagOut)
{
    environment.insert(QString::fromLatin1(GetParam().variable), QString::fromLatin1(GetParam().value));
    const A before = settings.featureFlags().*GetParam().flag;
    remote[QString::fromLatin1(GetParam().remoteKey)] = before == A::off ? A::enabled : A::off;
    overrides.applyPostHogFeatureFlagOverrides();
    EXPECT_EQ(settings.featureFlags().*GetParam().flag, before);
}

INSTANTIATE_TEST_SUITE_P(Cases, EnvironmentPins,
                         ::testing::Values(PinCase{"unparsableTokenShop", "PLUMORA_FEATURE_TOKEN_SHOP",
                                                   "maybe", "tokenShop", &PlumoraFeatureFlags::tokenShop},
                                           PinCase{"emptyTokenShop", "PLUMORA_FEATURE_TOKEN_SHOP", "",
                                                   "tokenShop", &PlumoraFeatureFlags::tokenShop},
                                           PinCase{"legacyQuestsOnly", "PLUMORA_QUESTS_ENABLED", "1",
                                                   "quests", &PlumoraFeatureFlags::quests},
                                           PinCase{"creatorStudio", "PLUMORA_FEATURE_CREATOR_STUDIO", "on",
                                                   "creator_studio", &PlumoraFeatureFlags::creatorStudio}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteFlags, OnlyTheListedFeaturesTakePartAndAVanishedFlagKeepsTheLastValue)
{
    remote[QStringLiteral("food")] = A::enabled;
    remote[QStringLiteral("browserAgent")] = A::off;
    overrides.applyPostHogFeatureFlagOverrides();
    remote.clear();
    overrides.applyPostHogFeatureFlagOverrides();

    EXPECT_EQ(settings.featureFlags().food, PlumoraFeatureFlags{}.food);
    EXPECT_EQ(settings.featureFlags().browserAgent, A::off);
}

TEST(TokenShopFlagDiagnostics, NamesTheResolvedValueAndTheRemoteDescription)
{
    PlumoraFeatureFlags flags;
    flags.tokenShop = A::visibleDisabled;
    EXPECT_EQ(RemoteFeatureFlagOverrides::tokenShopFlagDiagnostics(flags, QStringLiteral("nil [nil]")),
              QStringLiteral("resolved=visibleDisabled  •  posthog=nil [nil]"));
}

} // namespace
} // namespace plumora::testing
