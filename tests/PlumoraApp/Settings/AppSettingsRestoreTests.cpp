#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

namespace plumora::testing {
namespace {

const QString kVoiceOn = QString::fromUtf8(AppSettingsKeys::voiceResponsesEnabled);
const QString kVolume = QString::fromUtf8(AppSettingsKeys::voiceOutputVolume);

struct VoiceCase
{
    const char* name;
    std::function<void(UserDefaults&)> stored;
    double volume;
    bool voiceOn;
};

class VoiceOutputRestore : public ::testing::TestWithParam<VoiceCase>
{
};

TEST_P(VoiceOutputRestore, ClampsTheVolumeDerivesTheFlagAndWritesBothBack)
{
    auto defaults = UserDefaults::inMemory();
    GetParam().stored(*defaults);
    const AppSettingsModel settings({.defaults = *defaults});

    EXPECT_DOUBLE_EQ(settings.voiceOutputVolume(), GetParam().volume);
    EXPECT_EQ(settings.voiceResponsesEnabled(), GetParam().voiceOn);
    EXPECT_EQ(defaults->real(kVolume), std::optional<double>(GetParam().volume));
    EXPECT_EQ(defaults->boolean(kVoiceOn), std::optional<bool>(GetParam().voiceOn));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VoiceOutputRestore,
    ::testing::Values(
        VoiceCase{"nothingStored", [](UserDefaults&) {}, 0.82, true},
        VoiceCase{"voiceOffSilencesAnyVolume",
                  [](UserDefaults& d) {
                      d.setBoolean(kVoiceOn, false);
                      d.setReal(kVolume, 0.9);
                  },
                  0.0, false},
        VoiceCase{"volumeAboveOneIsClamped", [](UserDefaults& d) { d.setReal(kVolume, 1.7); }, 1.0, true},
        VoiceCase{"negativeVolumeIsSilence", [](UserDefaults& d) { d.setReal(kVolume, -0.2); }, 0.0, false},
        VoiceCase{"nearSilentVolumeTurnsVoiceOff", [](UserDefaults& d) { d.setReal(kVolume, 0.004); }, 0.004,
                  false},
        VoiceCase{"volumeStoredAsTextCountsAsAbsent",
                  [](UserDefaults& d) { d.setString(kVolume, QStringLiteral("loud")); }, 0.82, true},
        VoiceCase{"flagStoredAsTextCountsAsOn",
                  [](UserDefaults& d) {
                      d.setString(kVoiceOn, QStringLiteral("no"));
                      d.setReal(kVolume, 0.5);
                  },
                  0.5, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct UnitSettingCase
{
    const char* name;
    std::function<void(UserDefaults&, const QString&)> stored;
    double expected;
};

class VoiceFrequencyRestore : public ::testing::TestWithParam<UnitSettingCase>
{
};

TEST_P(VoiceFrequencyRestore, IsClampedToTheUnitRange)
{
    auto defaults = UserDefaults::inMemory();
    GetParam().stored(*defaults, QString::fromUtf8(AppSettingsKeys::companionVoiceFrequency));
    EXPECT_DOUBLE_EQ(AppSettingsModel({.defaults = *defaults}).companionVoiceFrequency(),
                     GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VoiceFrequencyRestore,
    ::testing::Values(
        UnitSettingCase{"absent", [](UserDefaults&, const QString&) {}, 0.5},
        UnitSettingCase{"belowZero", [](UserDefaults& d, const QString& k) { d.setReal(k, -0.3); }, 0.0},
        UnitSettingCase{"aboveOne", [](UserDefaults& d, const QString& k) { d.setReal(k, 2); }, 1.0},
        UnitSettingCase{"integerInRange", [](UserDefaults& d, const QString& k) { d.setInteger(k, 1); }, 1.0},
        UnitSettingCase{"text", [](UserDefaults& d, const QString& k) { d.setString(k, "high"); }, 0.5},
        UnitSettingCase{"inRange", [](UserDefaults& d, const QString& k) { d.setReal(k, 0.25); }, 0.25}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AppSettingsRestore, FlagsTakeTheirDefaultsWhenAbsentOrOfAnotherType)
{
    auto defaults = UserDefaults::inMemory();
    const AppSettingsModel fresh({.defaults = *defaults});
    EXPECT_TRUE(fresh.cloudContextSharingEnabled());
    EXPECT_FALSE(fresh.wakeWordEnabled());
    EXPECT_FALSE(fresh.launchAtLoginEnabled());
    EXPECT_FALSE(fresh.launchAtLoginNeedsApproval());

    defaults->setString(QString::fromUtf8(AppSettingsKeys::cloudContextSharingEnabled),
                        QStringLiteral("false"));
    defaults->setInteger(QString::fromUtf8(AppSettingsKeys::wakeWordEnabled), 1);
    const AppSettingsModel mistyped({.defaults = *defaults});
    EXPECT_TRUE(mistyped.cloudContextSharingEnabled());
    EXPECT_FALSE(mistyped.wakeWordEnabled());

    defaults->setBoolean(QString::fromUtf8(AppSettingsKeys::cloudContextSharingEnabled), false);
    defaults->setBoolean(QString::fromUtf8(AppSettingsKeys::wakeWordEnabled), true);
    const AppSettingsModel stored({.defaults = *defaults});
    EXPECT_FALSE(stored.cloudContextSharingEnabled());
    EXPECT_TRUE(stored.wakeWordEnabled());
}

TEST(AppSettingsRestore, WakeWordThresholdsAreClampedAndUnreadableEntriesDropped)
{
    auto defaults = UserDefaults::inMemory();
    const QString key = QString::fromUtf8(AppSettingsKeys::wakeWordThresholdOverridesByCompanionID);
    defaults->setJson(key, Json{{"mochi", 0.1}, {"zuva", 0.5}, {"doru", 1.5}, {"broken", "high"}});
    const std::map<QString, double> expected{{"doru", 0.98}, {"mochi", 0.3}, {"zuva", 0.5}};
    EXPECT_EQ(AppSettingsModel({.defaults = *defaults}).wakeWordThresholdOverridesByCompanionID(), expected);

    defaults->setJson(key, Json::array({0.5}));
    EXPECT_TRUE(AppSettingsModel({.defaults = *defaults}).wakeWordThresholdOverridesByCompanionID().empty());
}

TEST(AppSettingsRestore, PermissionStatusesReachViewsByRawName)
{
    auto defaults = UserDefaults::inMemory();
    AppSettingsModel settings({.defaults = *defaults});
    settings.setPermissionStatuses(
        {{PlumoraPrivacyPermission::microphone, SystemPermissionStatus::denied},
         {PlumoraPrivacyPermission::accessibility, SystemPermissionStatus::granted}});
    const QVariantMap forViews = settings.property("permissionStatuses").toMap();
    EXPECT_EQ(forViews.value(QStringLiteral("microphone")), QVariant("denied"));
    EXPECT_EQ(forViews.value(QStringLiteral("accessibility")), QVariant("granted"));
}

} // namespace
} // namespace plumora::testing
