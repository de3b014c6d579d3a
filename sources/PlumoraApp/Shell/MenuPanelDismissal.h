#pragma once

#include "PlumoraAppSupport/ClockTimer.h"

#include <QObject>
#include <QPointF>

#include <optional>

namespace plumora {

class ApplicationActivation;
class Clock;
class ModifierKeyMonitor;
class PointerSource;

// The panel the dismissal closes. The tray's controller shows the panel, owns the dismissal and
// implements this, so the dismissal can ask it back.
class MenuPanelDismissalTarget
{
public:
    virtual bool dismissablePanelShown() const = 0;
    // The pixel under a global point is on the panel, or on the tray icon whose click toggles it.
    virtual bool panelOrIconTakesPressAt(QPointF pointer) const = 0;
    // An outside sign-in waits: the panel closes whatever else would keep it.
    virtual bool outsideSignInPending() const = 0;
    // The model keeps the panel open (the guest's login menu, the companion picker).
    virtual bool panelHeldOpen() const = 0;
    virtual void dismissPanel() = 0;

protected:
    ~MenuPanelDismissalTarget() = default;
};

// Whether one of this program's windows takes a press at a global point (Qt's coordinates). The
// shell's delegate, which owns the windows, implements it.
class ProgramWindowPresses
{
public:
    virtual bool takesPressAt(QPointF point) const = 0;

protected:
    ~ProgramWindowPresses() = default;
};

// What the dismissal watches with.
struct MenuPanelDismissalParts
{
    Clock& clock;
    const PointerSource& pointer;
    MenuPanelDismissalTarget& panel;
    // Whether one of this application's windows has the focus.
    ApplicationActivation& activation;
    // The desktop's reports of presses, in other programs too.
    ModifierKeyMonitor& keys;
    // Whether one of this application's windows takes a press. The desktop's report of such a
    // press is left to that window's own event, which arrives in order with what the press does
    // there; a report that comes after that event is known by its time, as the click may have
    // changed what the window takes by then.
    const ProgramWindowPresses& ownWindows;
};

// Closes the open panel on Escape, on a click elsewhere and when the user turns to another
// program, except while a dialog the menu opened or the model needs it to stay.
class MenuPanelDismissal : public QObject
{
    Q_OBJECT

public:
    static constexpr Duration dismissalRecheckDelay = std::chrono::milliseconds(200);
    // How much later, in milliseconds, a window's own event of a press may be stamped than the
    // desktop's report of it: a window manager may hold the click while it settles the focus,
    // and the server never lets an event it delivers late go back in time.
    static constexpr quint64 windowPressStampLag = 1000;

    explicit MenuPanelDismissal(const MenuPanelDismissalParts& parts, QObject* parent = nullptr);
    ~MenuPanelDismissal() override;

    // Watched while the panel shows or fades in.
    void setWatching(bool watching);
    // What holds the panel open may have changed (the sign-in finished): a focus loss it kept
    // the panel through now closes it, as it would have without the hold.
    void panelHoldMayHaveEnded();

    // A dialog the menu opened covers the panel: it does not close by itself meanwhile.
    void setAutomaticDismissalSuppressed(bool suppressed);
    bool surfaceSuppressesDismissal() const { return m_suppressAutomaticDismissal; }
    bool automaticDismissalSuppressed() const;
    // The desktop's report of a press, stamped `timestamp`, is of one that a window of this
    // application has already received (its own event came first), with the panel open or not.
    bool reportsOwnWindowPress(quint64 timestamp) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isOutsideClick(QPointF pointer) const { return !m_panel.panelOrIconTakesPressAt(pointer); }
    void closeSoon();
    void handlePointerPressedAnywhere(quint64 timestamp);

    const PointerSource& m_pointer;
    MenuPanelDismissalTarget& m_panel;
    ApplicationActivation& m_activation;
    bool m_watching = false;
    const ProgramWindowPresses& m_ownWindows;
    // The desktop's time of the latest press one of this application's windows received.
    std::optional<quint64> m_lastOwnWindowPressTime;
    bool m_suppressAutomaticDismissal = false;
    // The application lost the focus while the model held the panel open, and has not had it back.
    bool m_turnedAwayWhileHeld = false;
    ClockTimer m_dismissalRecheck;
};

} // namespace plumora
