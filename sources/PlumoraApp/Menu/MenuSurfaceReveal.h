#pragma once

#include "PlumoraAppSupport/ClockTimer.h"

#include <QObject>

#include <functional>

namespace plumora {

class Clock;
class MenuSurfaceState;

// The panel's staged entrance: opening shows the header and tab bar at once and the page 0.07 s
// later (at once under reduced motion); closing hides both and drops every delayed step still
// pending, so nothing scheduled for an earlier opening ever shows the page after a close or a
// newer opening. The header's "Drag Me!" hint goes with the panel rather than outliving its
// dismissal.
class MenuSurfaceReveal : public QObject
{
    Q_OBJECT

public:
    static constexpr double pageRevealDelaySeconds = 0.07;

    struct Parts
    {
        Clock& clock;
        // Outlives the part.
        MenuSurfaceState& state;
    };

    explicit MenuSurfaceReveal(Parts parts, QObject* parent = nullptr);
    ~MenuSurfaceReveal() override;

    void setReduceMotion(bool reduceMotion) { m_reduceMotion = reduceMotion; }

    // The panel opened or closed.
    void menuPresentedChanged(bool presented);

    // Whether the page's delayed reveal is still to run.
    bool pageRevealPending() const { return m_pendingPageReveal.isActive(); }

Q_SIGNALS:
    // The panel is closing: a delayed dismissal another part of the panel scheduled (the
    // spotlight's end) is dropped.
    void pendingDismissalsCancelled();

private:
    void reveal();
    void dismiss();

    MenuSurfaceState& m_state;
    bool m_reduceMotion = false;
    ClockTimer m_pendingPageReveal;
};

} // namespace plumora
