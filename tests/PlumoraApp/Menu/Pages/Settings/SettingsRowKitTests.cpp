#include "PlumoraApp/Menu/Pages/Settings/SettingsRowKit.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

using Permission = PlumoraPrivacyPermission;
using Status = SystemPermissionStatus;

TEST(SettingsPermissionRow, AnUnlistedPermissionCountsAsDenied)
{
    const std::map<Permission, Status> statuses{{Permission::microphone, Status::granted}};
    EXPECT_EQ(SettingsRowKit::permissionStatus(statuses, Permission::microphone), Status::granted);
    EXPECT_EQ(SettingsRowKit::permissionStatus(statuses, Permission::screenRecording), Status::denied);
}

struct ActionTitleCase
{
    const char* name;
    Permission permission;
    Status status;
    const char* title;
};

class SettingsPermissionActionTitle : public ::testing::TestWithParam<ActionTitleCase>
{
};

TEST_P(SettingsPermissionActionTitle, NamesWhatTheButtonDoes)
{
    EXPECT_EQ(SettingsRowKit::permissionActionTitle(GetParam().permission, GetParam().status),
              QString::fromUtf8(GetParam().title));
}

INSTANTIATE_TEST_SUITE_P(
    Titles, SettingsPermissionActionTitle,
    ::testing::Values(
        ActionTitleCase{"AccessibilityNeverSaysGrant", Permission::accessibility, Status::notDetermined,
                        "Enable"},
        ActionTitleCase{"DeniedAccessibilityIsEnabled", Permission::accessibility, Status::denied, "Enable"},
        ActionTitleCase{"UndecidedMicrophoneIsGranted", Permission::microphone, Status::notDetermined,
                        "Grant"},
        ActionTitleCase{"DeniedSpeechIsFixed", Permission::speechRecognition, Status::denied, "Fix"},
        ActionTitleCase{"UndecidedScreenIsGranted", Permission::screenRecording, Status::notDetermined,
                        "Grant"},
        ActionTitleCase{"AGrantedOneHasNoButton", Permission::screenRecording, Status::granted, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct SliderCase
{
    const char* name;
    double value, lower, upper, width;
    const char* displayValue;
    double fraction, fillWidth, badgeX;
};

class SettingsSliderGeometryCases : public ::testing::TestWithParam<SliderCase>
{
};

TEST_P(SettingsSliderGeometryCases, KeepsFillAndBadgeOnTheStrip)
{
    const SliderCase& row = GetParam();
    const SettingsSliderGeometry geometry = SettingsRowKit::sliderGeometry(
        row.value, row.lower, row.upper, row.width, QString::fromUtf8(row.displayValue));
    EXPECT_DOUBLE_EQ(geometry.fraction, row.fraction);
    EXPECT_DOUBLE_EQ(geometry.fillWidth, row.fillWidth);
    EXPECT_DOUBLE_EQ(geometry.badgeX, row.badgeX);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, SettingsSliderGeometryCases,
    ::testing::Values(
        // Half way: the badge centres on the fill's end (L = 38 for "100%").
        SliderCase{"HalfWayCentresTheBadge", 3, 2, 4, 200, "100%", 0.5, 100, 81},
        SliderCase{"BelowTheRangeDrawsNoFill", 1, 2, 4, 200, "100%", 0, 0, 0},
        SliderCase{"AboveTheRangeFillsAndPinsTheBadgeRight", 9, 2, 4, 200, "100%", 1, 200, 162},
        SliderCase{"ANarrowStripKeepsTheBadgeAtZero", 9, 2, 4, 30, "100%", 1, 30, 0},
        // Equal bounds divide by 0.0001: any value above them is a full fill.
        SliderCase{"EqualBoundsStillDivide", 2.5, 2, 2, 100, "100%", 1, 100, 62},
        SliderCase{"SixCharactersTakeTheWideBadge", 4, 2, 4, 200, "1000 %", 1, 200, 136},
        // A flag is one character: five perceived characters still take the narrow badge.
        SliderCase{"EmojiCountOnce", 4, 2, 4, 200,
                   "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"
                   "1234",
                   1, 200, 162}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsSliderDrag, WritesTheValueUnderThePointerWithinTheRange)
{
    EXPECT_DOUBLE_EQ(SettingsRowKit::sliderValueAt(50, 200, 1.5, 4.8), 1.5 + 0.25 * 3.3);
    EXPECT_DOUBLE_EQ(SettingsRowKit::sliderValueAt(-40, 200, 1.5, 4.8), 1.5);
    EXPECT_DOUBLE_EQ(SettingsRowKit::sliderValueAt(900, 200, 1.5, 4.8), 4.8);
    // A strip 1 point wide or less takes the location itself as the fraction.
    EXPECT_DOUBLE_EQ(SettingsRowKit::sliderValueAt(0.5, 1, 1, 3), 2);
    // Equal bounds: the write stays within lower...lower + 0.0001.
    EXPECT_DOUBLE_EQ(SettingsRowKit::sliderValueAt(200, 200, 2, 2), 2.0001);
}

TEST(SettingsSliderKeys, AnArrowMovesATwentiethOfTheRangeAndStopsAtItsEnds)
{
    EXPECT_DOUBLE_EQ(SettingsRowKit::sliderValueStepped(2, 1, 1, 5), 2.2);
    EXPECT_DOUBLE_EQ(SettingsRowKit::sliderValueStepped(2, -1, 1, 5), 1.8);
    EXPECT_DOUBLE_EQ(SettingsRowKit::sliderValueStepped(4.9, 1, 1, 5), 5);
    EXPECT_DOUBLE_EQ(SettingsRowKit::sliderValueStepped(1.1, -1, 1, 5), 1);
}

TEST(SettingsControlOpacity, DimsOnlyDisabledControls)
{
    EXPECT_DOUBLE_EQ(SettingsRowKit::controlOpacity(true), 1);
    EXPECT_DOUBLE_EQ(SettingsRowKit::controlOpacity(false), 0.56);
}

} // namespace
} // namespace plumora
