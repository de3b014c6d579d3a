#pragma once

#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraPlatformKit/SecretStore/SecretProfile.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace plumora {

class SecretStoreFallback;
class ScreenRecordingGrant;

class Clock;

struct DesktopPlatformOptions
{
    // The X display to watch; empty means $DISPLAY.
    QString displayName;
    // Where installed .desktop files are looked up; empty means the XDG data folders.
    QStringList applicationFolders;
    // Times out sound decodes that never answer; must outlive the bundle. When not given, the
    // audio output keeps a real clock of its own.
    Clock* clock = nullptr;
    // The file every secret store of the program falls back to; without it the secret store
    // keeps nothing when no Secret Service answers.
    std::shared_ptr<SecretStoreFallback> secretFallback;
    // The profile the secret store's items belong to; none keeps them under the bare name.
    SecretProfile secretProfile;
    // The user's stored screen-recording grant and its question; must outlive the bundle.
    // Without it no capture is allowed.
    ScreenRecordingGrant* screenRecordingGrant = nullptr;
};

// The real desktop: X11 (through its own connection) for windows, input and panels, Qt for
// screens, the session bus for the display preferences, the system bus for sleep and resume. Needs a
// QGuiApplication. Without a display every answer is empty, with a warning in the log.
PlatformServices makeDesktopPlatformServices(const DesktopPlatformOptions& options = {});

} // namespace plumora
