#pragma once

#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"

#include <QObject>

namespace plumora {

class DoruCallSession;
class DoruGlitchSession;

// The gags that claim the figure, taken together: whether one holds it (roaming and clicks give
// way) and cancelling all of them in their fixed order. Main thread.
class DesktopGagSessions : public QObject, public DesktopGagHold
{
    Q_OBJECT

public:
    // Both outlive this.
    DesktopGagSessions(DoruCallSession& call, DoruGlitchSession& glitch, QObject* parent = nullptr);

    bool desktopGagHoldsFigure() const override;
    // Ends every gag: the call, then the glitch.
    void cancelActiveDesktopGags();

private:
    DoruCallSession& m_call;
    DoruGlitchSession& m_glitch;
};

} // namespace plumora
