#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <optional>

namespace plumora {

// The automation variables of the launch environment, read at each use.
namespace AutomationEnvironment {

inline constexpr auto cameraScenarioKey = "PLUMORA_AUTOMATION_CAMERA_SCENARIO";
inline constexpr auto overlayScenarioKey = "PLUMORA_AUTOMATION_OVERLAY_SCENARIO";
inline constexpr auto sharedMenuStatusFileKey = "PLUMORA_AUTOMATION_SHARED_MENU_STATUS_FILE";
inline constexpr auto cameraStatusFileKey = "PLUMORA_AUTOMATION_CAMERA_STATUS_FILE";
inline constexpr auto overlayStatusFileKey = "PLUMORA_AUTOMATION_OVERLAY_STATUS_FILE";
inline constexpr auto activityFamilyKey = "PLUMORA_AUTOMATION_ACTIVITY_FAMILY";
inline constexpr auto activityModeKey = "PLUMORA_AUTOMATION_ACTIVITY_MODE";

// The status files' paths, exactly as given; none when the variable is unset or empty.
std::optional<QString> sharedMenuStatusFile(const QProcessEnvironment& environment);
std::optional<QString> cameraStatusFile(const QProcessEnvironment& environment);
std::optional<QString> overlayStatusFile(const QProcessEnvironment& environment);

// Which way the activity probe starts its activity: the reviewed desktop activity (the default)
// or the creator studio's direct start.
enum class ActivityProbeMode { reviewed, creator };

struct ActivityProbeChoice
{
    // None when the family variable is unset or blank.
    std::optional<QString> familyID;
    ActivityProbeMode mode = ActivityProbeMode::reviewed;
};

// The two variables trimmed; a mode other than "creator" is the reviewed one.
ActivityProbeChoice activityProbeChoice(const QProcessEnvironment& environment);

} // namespace AutomationEnvironment

} // namespace plumora
