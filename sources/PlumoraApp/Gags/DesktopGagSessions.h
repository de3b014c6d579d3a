#pragma once

#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"

#include <QObject>

namespace plumora {

class DoruCallSession;
class DoruGlitchSession;
class WindowVacuumSession;

// The gags that claim the figure, taken together: whether one holds it (roaming and clicks give
// way) and cancelling all of them in their fixed order. Main thread.
class DesktopGagSessions : public QObject, public DesktopGagHold
{
    Q_OBJECT

public:
    // All outlive this.
    DesktopGagSessions(DoruCallSession& call, DoruGlitchSession& glitch, WindowVacuumSession& windowVacuum,
                       QObject* parent = nullptr);

    bool desktopGagHoldsFigure() const override;
    // Ends every gag: the call, then the glitch, then the window vacuum.
    void cancelActiveDesktopGags();

private:
    DoruCallSession& m_call;
    DoruGlitchSession& m_glitch;
    // Rides on a special event's clip: it does not hold the figure.
    WindowVacuumSession& m_windowVacuum;
};

} // namespace plumora
