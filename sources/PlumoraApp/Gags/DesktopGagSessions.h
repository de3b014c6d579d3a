#pragma once

#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"

#include <QObject>

namespace plumora {

class DoruCallSession;
class DoruGlitchSession;
class DoruJobChaseSession;
class DoruPeekSession;
class WindowVacuumSession;

// The gags that claim the figure, taken together: whether one holds it (roaming and clicks give
// way) and cancelling all of them in their fixed order. Main thread.
class DesktopGagSessions : public QObject, public DesktopGagHold
{
    Q_OBJECT

public:
    // All outlive this.
    struct Sessions
    {
        DoruCallSession& call;
        DoruPeekSession& peek;
        DoruGlitchSession& glitch;
        DoruJobChaseSession& jobChase;
        // Rides on a special event's clip: it does not hold the figure.
        WindowVacuumSession& windowVacuum;
    };
    explicit DesktopGagSessions(const Sessions& sessions, QObject* parent = nullptr);

    bool desktopGagHoldsFigure() const override;
    // Ends every gag: the call, the giant peek, the glitch, the job chase, then the window vacuum.
    void cancelActiveDesktopGags();

private:
    Sessions m_sessions;
};

} // namespace plumora
