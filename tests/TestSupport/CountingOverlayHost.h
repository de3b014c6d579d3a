#pragma once

#include "PlumoraApp/ShellHosts/OverlayHost.h"

namespace plumora::testing {

// An overlay that does nothing but count the requests to focus it and to open the chat, for
// tests of the parts that ask the overlay to take the keyboard (the tray panel, the menu
// scaffold) or open the desktop chat (the home card).
class CountingOverlayHost final : public OverlayHost
{
public:
    void rebuildOverlay() override {}
    void migrateOverlay(const QString&) override {}
    void syncOverlayVisibility() override {}
    void syncOverlayInteractionMode() override {}
    void focusOverlayForDesktopInteraction() override { ++focusRequests; }
    void setDesktopOverlayElevatedAboveSharedMenu(bool) override {}
    QList<quint32> desktopCameraExcludedWindowIDs() override { return {}; }
    void toggleDesktopChatNook() override { ++chatToggles; }

    int focusRequests = 0;
    int chatToggles = 0;
};

} // namespace plumora::testing
