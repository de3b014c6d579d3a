#pragma once

#include "PlumoraAppSupport/ClockTimer.h"

#include <QObject>
#include <QRect>
#include <QRegion>
#include <QUrl>
#include <QVariantMap>

#include <cstdint>
#include <memory>
#include <optional>

class QQmlEngine;

namespace plumora {

class DesktopOverlayWindow;
class WindowManagerHints;

// Owns one overlay window and decides which of its clicks it takes. With pass-through on, only
// the window's interactive surfaces take clicks and everything else reaches the windows below;
// with it off, the whole window takes them. The controller is the one writer of the window's
// input region: it rewrites it when the surfaces change, once per frame when they moved, and
// each time the window shows.
class OverlayWindowController : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        QQmlEngine& engine;
        Clock& clock;
        const WindowManagerHints& windowManager;
        // Where the window starts, in Qt's global coordinates.
        QRect frame;
        // The window's content, made with `rootProperties`.
        QUrl root;
        QVariantMap rootProperties = {};
    };

    // Makes the window; it is not shown.
    explicit OverlayWindowController(const Parts& parts, QObject* parent = nullptr);
    ~OverlayWindowController() override;

    DesktopOverlayWindow& window() const { return *m_window; }

    // Moves and resizes the window to `frame` unless it is there already, and keeps it there
    // when the window manager moves it. `overPanels`: the
    // frame reaches into the strip a panel reserves, where a window manager would not let an
    // ordinary window go.
    void reposition(const QRect& frame, bool overPanels);

    // Starts on.
    bool isHitPassthroughEnabled() const { return m_hitPassthroughEnabled; }
    void setHitPassthroughEnabled(bool enabled);

    // Shows the window above other windows without taking the keyboard focus.
    void orderFront();
    void orderOut();
    // Shows the window in front and gives it the keyboard focus. It gives the focus up again,
    // and stops taking it, once the user moves on to another window. Where the window manager
    // names the window active without handing it the focus, the window takes the focus itself;
    // a focus that never arrives is logged.
    void makeKeyAndOrderFront();
    // How long the window manager has to hand the focus over before the window looks again.
    static constexpr Duration focusArrivalWait = std::chrono::milliseconds(250);
    // Gives the keyboard focus back to the other program's window that had it when
    // makeKeyAndOrderFront took it, while the overlay still has it: the overlay lets clicks
    // through, so the user could not click their way back to where they were typing.
    void giveFocusBack();

    // The input region as the controller would write it now: nullopt for the whole window.
    std::optional<QRegion> wantedInputRegion() const;

private:
    void syncInputRegion();
    void forgetWrittenInputRegion();
    void prepareToShow();
    // Writes the over-panels hint unless the window still carries it.
    void syncOverPanels();
    // The window with the keyboard focus unless it is one of this program's own.
    std::optional<std::uint32_t> otherProgramsActiveWindow() const;
    // After a request for the focus: takes it where the window manager granted it in name only,
    // or says that it never came.
    void checkFocusArrived(bool tookItItself);

    const WindowManagerHints& m_windowManager;
    std::unique_ptr<DesktopOverlayWindow> m_window;
    bool m_hitPassthroughEnabled = true;
    bool m_overPanels = false;
    // Qt writes the window's types anew whenever its flags change, dropping the hint.
    bool m_overPanelsWritten = false;
    // What was written last; unset until the first write and after anything that may have lost it.
    std::optional<std::optional<QRegion>> m_writtenInputRegion;
    // The other program's window the overlay took the focus from; forgotten once the focus
    // moves on by the user's own doing.
    std::optional<std::uint32_t> m_focusTakenFrom;
    ClockTimer m_focusCheck;
};

} // namespace plumora
