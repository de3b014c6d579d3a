#pragma once

#include <QByteArray>
#include <QProcessEnvironment>

#include <optional>

namespace plumora {

// The Qt platform the program asks for before its application object exists. Its desktop layer
// speaks X11 (window lists, input shapes, the tray), so in a Wayland session it runs on the
// session's Xwayland, which DISPLAY names. A platform the person chose (QT_QPA_PLATFORM) stands;
// unset: Qt's own choice.
std::optional<QByteArray> qtPlatformBeforeApplication(const QProcessEnvironment& environment);

} // namespace plumora
