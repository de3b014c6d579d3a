// The automation variables as the launch environment gives them.

#include "PlumoraApp/Automation/AutomationEnvironment.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

using namespace AutomationEnvironment;

QProcessEnvironment with(std::initializer_list<std::pair<const char*, const char*>> variables)
{
    QProcessEnvironment environment;
    for (const auto& [key, value] : variables)
        environment.insert(QString::fromLatin1(key), QString::fromUtf8(value));
    return environment;
}

TEST(AutomationEnvironment, StatusFilesAreTheValuesAsGivenAndNoneWhenEmpty)
{
    const QProcessEnvironment environment = with({{cameraStatusFileKey, "relative/camera.log"},
                                                  {overlayStatusFileKey, " /tmp/overlay.log"},
                                                  {sharedMenuStatusFileKey, ""}});
    EXPECT_EQ(cameraStatusFile(environment), QStringLiteral("relative/camera.log"));
    EXPECT_EQ(overlayStatusFile(environment), QStringLiteral(" /tmp/overlay.log"));
    EXPECT_EQ(sharedMenuStatusFile(environment), std::nullopt);
    EXPECT_EQ(cameraStatusFile(QProcessEnvironment()), std::nullopt);
}

TEST(AutomationEnvironment, TheActivityProbeReadsItsFamilyAndMode)
{
    struct Case
    {
        const char* family;
        const char* mode;
        std::optional<QString> familyID;
        ActivityProbeMode expected;
    };
    const Case cases[] = {
        {"reading", "", QStringLiteral("reading"), ActivityProbeMode::reviewed},
        {"  reading ", " creator ", QStringLiteral("reading"), ActivityProbeMode::creator},
        {"", "creator", std::nullopt, ActivityProbeMode::creator},
        {"   ", "Creator", std::nullopt, ActivityProbeMode::reviewed},
        {"music", "reviewed", QStringLiteral("music"), ActivityProbeMode::reviewed},
    };
    for (const Case& each : cases) {
        const ActivityProbeChoice choice =
            activityProbeChoice(with({{activityFamilyKey, each.family}, {activityModeKey, each.mode}}));
        EXPECT_EQ(choice.familyID, each.familyID) << each.family << "/" << each.mode;
        EXPECT_EQ(choice.mode, each.expected) << each.family << "/" << each.mode;
    }
}

} // namespace
} // namespace plumora
