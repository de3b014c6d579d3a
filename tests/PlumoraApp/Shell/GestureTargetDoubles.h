#pragma once

#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraApp/ShellHosts/RealtimeVoiceSessionToggle.h"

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
    bool overlayGiftInteractionReady() const override { return false; }
    QList<quint32> desktopCameraExcludedWindowIDs() override { return {}; }
    bool presentDesktopCameraSharePicker(const QList<QUrl>&) override { return false; }
    void toggleDesktopChatNook() override { ++chatToggles; }

    int chatToggles = 0;
};

class CountingVoiceSession final : public RealtimeVoiceSessionToggle
{
public:
    void toggleRealtimeVoiceSession() override { ++toggles; }

    int toggles = 0;
};

} // namespace plumora::testing
