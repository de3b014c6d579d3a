#pragma once

#include "PlumoraApp/Shell/DesktopOverlayParts.h"
#include "PlumoraApp/Shell/DesktopSessionNotices.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraAppSupport/ClockTimer.h"
#include "PlumoraPlatformKit/Screens/ScreenProvider.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class QQmlEngine;
class QWindow;

namespace plumora {

class AppStatusModel;
class DesktopChatNookControls;
class DesktopOverlayClickThroughTracker;
class PointerSource;
class WindowListSource;
class DesktopOverlayModel;
class DesktopOverlayWindow;
class FigureWindowHints;
class OverlayRootState;
class OverlayWindowController;
class WindowManagerHints;

// The shell's side of the desktop overlay: which screen the overlay covers and with which frame,
// when it shows, when its empty parts let clicks through, when it takes the keyboard focus, its
// order against the menu panel, and the camera's recording strip along the top of the screen.
// The model's parts call it through `OverlayHost` whenever the state that decides the overlay
// changes; it reads that state through `DesktopOverlayModel`.
//
// Linux forms: the overlay sits in the window manager's "above" layer, on every workspace, off
// the taskbar, pager and window cycling, and takes the keyboard focus only when asked to. Its
// raised level is a restack directly above the menu panel. Without a compositing manager the
// transparent window would black out the screen, so it stays hidden, the panel says what to
// install, and the check repeats every few seconds. Window managers that move the overlay or take
// its states away are asked again (WindowManagerHints::holdPlacement); one that cannot keep it
// above other windows is named once in the status line.
class DesktopOverlayController : public QObject, public OverlayHost
{
    Q_OBJECT

public:
    struct Parts
    {
        Clock& clock;
        QQmlEngine& engine;
        const ScreenProvider& screens;
        const WindowManagerHints& windowManager;
        // The tray's panel, which the overlay is raised above or kept below.
        const QWindow& menuPanel;
        // The model's parts the overlay's root draws; kept for an overlay made later and handed
        // to its root whenever the root is made.
        DesktopOverlayParts overlay;
        // Where the overlay lies and whether it shows.
        DesktopOverlayModel& model;
        // Where the session's notices are said.
        AppStatusModel& status;
        // Polled while the overlay shows: the companion's silhouette takes clicks.
        const PointerSource& pointer;
        // The overlay steps aside for a full-screen window in front on its screen.
        const WindowListSource& windows;
        // The desktop chat the Alt double tap opens and closes.
        DesktopChatNookControls& chatNook;
        // The overlay's rows: whether a friend's gift delivery is presented on it.
        const OverlayRootState& rootState;
    };

    explicit DesktopOverlayController(const Parts& parts, QObject* parent = nullptr);
    ~DesktopOverlayController() override;

    void rebuildOverlay() override;
    void migrateOverlay(const QString& screenName) override;
    void syncOverlayVisibility() override;
    void syncOverlayInteractionMode() override;
    void focusOverlayForDesktopInteraction() override;
    void setDesktopOverlayElevatedAboveSharedMenu(bool elevated) override;
    QList<quint32> desktopCameraExcludedWindowIDs() override;
    void toggleDesktopChatNook() override;

    // Hands the keyboard back to the window the overlay took it from (the chat composer closed).
    void giveKeyboardFocusBack();

    // The screen the overlay belongs on: the screen the desktop stage is on, else the built-in
    // screen, the main one or the first.
    std::optional<ScreenInfo> preferredOverlayScreen() const;
    // Whether the model wants the overlay shown and no full-screen window is in front.
    bool overlayVisibleCondition() const;
    // Hides the overlay while a full-screen window is in front on its screen, and shows it
    // again after.
    void followFullscreenWindow();
    bool isDesktopOverlayElevatedAboveSharedMenu() const { return m_elevatedAboveSharedMenu; }
    // The overlay is wanted but kept hidden until a compositing manager runs.
    bool waitsForCompositing() const { return m_compositingRetry.isActive(); }
    // What the person is told about this desktop; the shell hands it the status part.
    DesktopSessionNotices& sessionNotices() { return m_notices; }

    // The overlay shows with a friend's gift delivery (or the developer's preview of one)
    // presented, so its card and box can be clicked.
    bool overlayGiftInteractionReady() const;
    // Null until the first rebuild that finds a screen; kept for the life of the process.
    OverlayWindowController* overlayController() const { return m_overlay.get(); }
    // Null until the camera first opens (or a recording asks for the windows it leaves out).
    OverlayWindowController* desktopCameraRecordingHUDController() const { return m_hud.get(); }
    DesktopOverlayClickThroughTracker& clickThroughTracker() const { return *m_clickThrough; }

    // The recording strip for an overlay at `overlayFrame`: its top, at most 132 tall.
    static QRectF desktopCameraRecordingHUDStrip(const QRectF& overlayFrame);

Q_SIGNALS:
    // The model asked for the overlay to be placed anew: where the companion sits, or the
    // screens, may have changed.
    void overlayRebuilt();
    // The overlay was placed on `screen`: the stage reads the screen the overlay is on, not the
    // preferred one.
    void overlayScreenPlaced(const plumora::ScreenInfo& screen);

private:
    void cleanUpPlacement();
    QRect overlayFrameOn(const ScreenInfo& screen) const;
    void placeOverlay(OverlayWindowController& controller, const ScreenInfo& screen, const QRect& frame);
    void applyLevel();
    void attachRenderClockToOverlay();
    void handPartsToRoot();
    // What an overlay's root is made with: the parts.
    QVariantMap rootProperties() const;
    bool compositingAllowsShowing();
    OverlayWindowController* ensureDesktopCameraRecordingHUDController();
    void syncDesktopCameraRecordingHUDVisibility();
    bool cameraRecording() const;
    // The framing shows or a recording runs.
    bool cameraOpen() const;

    QQmlEngine& m_engine;
    Clock& m_clock;
    const ScreenProvider& m_screens;
    const WindowListSource& m_windows;
    const WindowManagerHints& m_windowManager;
    DesktopOverlayModel& m_model;
    const QWindow& m_sharedMenuWindow;
    const DesktopOverlayParts m_parts;
    DesktopChatNookControls& m_chatNook;
    const OverlayRootState& m_rootState;
    std::unique_ptr<OverlayWindowController> m_overlay;
    std::unique_ptr<OverlayWindowController> m_hud;
    // Declared after the overlay: it goes first, and never polls a window that is gone.
    std::unique_ptr<DesktopOverlayClickThroughTracker> m_clickThrough;
    // The hints of the windows the figure draws in of its own, above the overlay.
    std::unique_ptr<FigureWindowHints> m_figureWindowHints;
    QString m_overlayScreenName;
    bool m_elevatedAboveSharedMenu = false;
    bool m_fullscreenWindowInFront = false;
    ClockTimer m_compositingRetry;
    DesktopSessionNotices m_notices;
};

} // namespace plumora
