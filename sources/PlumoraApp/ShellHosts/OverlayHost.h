#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace plumora {

// The desktop overlay window as the model's parts drive it. The shell implements it; parts are
// handed it in their constructor (as an OverlayHostRelay, which the shell's overlay joins once it
// exists) and call it whenever the state that decides the overlay changes.
class OverlayHost
{
public:
    virtual ~OverlayHost();

    // Chooses the overlay's screen and frame; the window is made once and moved afterwards.
    virtual void rebuildOverlay() = 0;
    // Moves the overlay onto the screen with this connector name (`ScreenInfo::name`).
    virtual void migrateOverlay(const QString& screenName) = 0;
    // Shows or hides the overlay by the model's visible condition.
    virtual void syncOverlayVisibility() = 0;
    // Decides whether the empty parts of the overlay let clicks through.
    virtual void syncOverlayInteractionMode() = 0;
    // Gives the overlay the keyboard focus while it is visible.
    virtual void focusOverlayForDesktopInteraction() = 0;
    // Raises the overlay above the menu panel, or lowers it back.
    virtual void setDesktopOverlayElevatedAboveSharedMenu(bool elevated) = 0;
    // The windows a desktop video recording must leave out of its frames.
    virtual QList<quint32> desktopCameraExcludedWindowIDs() = 0;
    // Opens or closes the desktop chat with the companion.
    virtual void toggleDesktopChatNook() = 0;
    // Whether a shell's overlay window answers: false only for a relay no overlay has joined
    // (a model without a shell), where nothing draws the companion's frames or follows it to
    // another display.
    virtual bool hasOverlayWindow() const { return true; }
};

} // namespace plumora
