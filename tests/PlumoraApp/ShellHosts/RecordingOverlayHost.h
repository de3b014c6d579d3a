#pragma once

#include "PlumoraApp/ShellHosts/OverlayHost.h"

namespace plumora::testing {

// The overlay window without a window: counts how often the parts ask it to place itself again.
class RecordingOverlayHost : public OverlayHost
{
public:
    void rebuildOverlay() override { ++rebuilds; }
    void migrateOverlay(const QString&) override {}
    void syncOverlayVisibility() override {}
    void syncOverlayInteractionMode() override {}
    void focusOverlayForDesktopInteraction() override {}
    void setDesktopOverlayElevatedAboveSharedMenu(bool) override {}
    QList<quint32> desktopCameraExcludedWindowIDs() override { return {}; }
    void toggleDesktopChatNook() override {}
    int rebuilds = 0;
};

} // namespace plumora::testing
