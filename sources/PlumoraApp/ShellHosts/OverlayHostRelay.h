#pragma once

#include "PlumoraApp/ShellHosts/OverlayHost.h"

namespace plumora {

// The overlay as the model's parts hold it from their construction on. The model is built before
// the shell, whose overlay window needs the model's parts to draw; so `main` makes the relay
// first, hands it to the model, and the shell's overlay joins it for the shell's lifetime (Joined).
// Until an overlay joins, and after it leaves, each call does nothing and a recording leaves no
// window out. Main thread.
class OverlayHostRelay final : public OverlayHost
{
public:
    OverlayHostRelay() = default;
    OverlayHostRelay(const OverlayHostRelay&) = delete;
    OverlayHostRelay& operator=(const OverlayHostRelay&) = delete;

    // `overlay` answers the relay's calls while this lives; it leaves when this goes, before
    // the overlay does. One overlay joins at a time.
    class Joined
    {
    public:
        Joined(OverlayHostRelay& relay, OverlayHost& overlay);
        ~Joined();
        Joined(const Joined&) = delete;
        Joined& operator=(const Joined&) = delete;

    private:
        OverlayHostRelay& m_relay;
    };

    void rebuildOverlay() override;
    void migrateOverlay(const QString& screenName) override;
    void syncOverlayVisibility() override;
    void syncOverlayInteractionMode() override;
    void focusOverlayForDesktopInteraction() override;
    void setDesktopOverlayElevatedAboveSharedMenu(bool elevated) override;
    QList<quint32> desktopCameraExcludedWindowIDs() override;
    void toggleDesktopChatNook() override;
    bool hasOverlayWindow() const override;

private:
    OverlayHost* m_overlay = nullptr;
};

} // namespace plumora
