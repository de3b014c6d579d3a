#pragma once

#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"

#include <QObject>

namespace plumora {

class BrainrotMusicSession;
class DoomscrollSwarmSession;
class DoruArrivalSession;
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
        // Draws clones of its own: it does not hold the figure.
        DoomscrollSwarmSession& swarm;
        BrainrotMusicSession& music;
        DoruCallSession& call;
        DoruPeekSession& peek;
        DoruGlitchSession& glitch;
        DoruJobChaseSession& jobChase;
        // Rides on a special event's clip: it does not hold the figure.
        WindowVacuumSession& windowVacuum;
        // Moves nothing: it ends with the others.
        DoruArrivalSession& arrival;
    };
    explicit DesktopGagSessions(const Sessions& sessions, QObject* parent = nullptr);

    bool desktopGagHoldsFigure() const override;
    // While the call or the dance owns the figure's base track, a conversation's beats leave it.
    bool ownsConversationBase() const;
    // Ends every gag: the doomscroll swarm, the party music, the call, the giant peek, the glitch, the job
    // chase, the window vacuum, then the arrival fanfare.
    void cancelActiveDesktopGags();

Q_SIGNALS:
    void conversationBaseOwnedChanged(bool owned);

private:
    Sessions m_sessions;
};

} // namespace plumora
