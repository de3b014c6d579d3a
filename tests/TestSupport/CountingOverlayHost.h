#pragma once

#include "PlumoraApp/ShellHosts/OverlayHost.h"

namespace plumora::testing {

// An overlay that does nothing but count the requests to focus it, for tests of the parts that
// ask the overlay to take the keyboard (the tray panel, the menu scaffold).
class CountingOverlayHost final : public OverlayHost
{
public:
    void rebuildOverlay() override {}
    void migrateOverlay(const QString&) override {}
    void syncOverlayVisibility() override {}
    void syncOverlayInteractionMode() override {}
    void focusOverlayForDesktopInteraction() override { ++focusRequests; }
    void setDesktopOverlayElevatedAboveSharedMenu(bool) override {}
    bool overlayGiftInteractionReady() const override { return false; }
    QList<quint32> desktopCameraExcludedWindowIDs() override { return {}; }
    void toggleDesktopChatNook() override {}

    int focusRequests = 0;
};

} // namespace plumora::testing
