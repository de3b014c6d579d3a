#include "PlumoraApp/Shell/QtPlatformChoice.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

struct PlatformCase
{
    const char* name;
    std::vector<std::pair<const char*, const char*>> environment;
    std::optional<QByteArray> platform;
};

TEST(QtPlatformChoice, AWaylandSessionRunsTheProgramOnItsXwayland)
{
    const std::vector<PlatformCase> cases{
        {"anX11Session", {{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "x11"}}, std::nullopt},
        {"aWaylandSocket", {{"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", "wayland-0"}}, QByteArray("xcb")},
        {"aWaylandSessionType", {{"DISPLAY", ":1"}, {"XDG_SESSION_TYPE", "Wayland"}}, QByteArray("xcb")},
        {"thePersonsOwnChoiceStands",
         {{"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "offscreen"}},
         std::nullopt},
        {"aWaylandSessionWithoutXwayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, std::nullopt},
    };
    for (const PlatformCase& example : cases) {
        QProcessEnvironment environment;
        for (const auto& [name, value] : example.environment)
            environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
        EXPECT_EQ(qtPlatformBeforeApplication(environment), example.platform) << example.name;
    }
}

} // namespace
} // namespace plumora
