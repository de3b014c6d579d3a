#pragma once

#include "PlumoraApp/Shell/GlobalHotkeys.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"

namespace plumora::testing {

// What the global gestures reach, counting each toggle.
class ChatCountingOverlayHost final : public OverlayHost
{
public:
    void rebuildOverlay() override {}
    void migrateOverlay(const QString&) override {}
    void syncOverlayVisibility() override {}
    void syncOverlayInteractionMode() override {}
    void focusOverlayForDesktopInteraction() override {}
    void setDesktopOverlayElevatedAboveSharedMenu(bool) override {}
    QList<quint32> desktopCameraExcludedWindowIDs() override { return {}; }
    void toggleDesktopChatNook() override { ++chatToggles; }

    int chatToggles = 0;
};

// Counts the voice chord's releases; outlives the gestures it follows.
struct CountingVoiceSession
{
    void follow(GlobalHotkeys& hotkeys)
    {
        QObject::connect(&hotkeys, &GlobalHotkeys::realtimeVoiceChordReleased, [this] { ++toggles; });
    }

    int toggles = 0;
};

} // namespace plumora::testing
