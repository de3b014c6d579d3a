#include "PlumoraApp/Gags/DesktopGagSessions.h"

#include "PlumoraApp/Gags/BrainrotMusicSession.h"
#include "PlumoraApp/Gags/DoomscrollSwarmSession.h"
#include "PlumoraApp/Gags/DoruArrivalSession.h"
#include "PlumoraApp/Gags/DoruCallSession.h"
#include "PlumoraApp/Gags/DoruGlitchSession.h"
#include "PlumoraApp/Gags/DoruJobChaseSession.h"
#include "PlumoraApp/Gags/DoruPeekSession.h"
#include "PlumoraApp/Gags/WindowVacuumSession.h"

namespace plumora {

DesktopGagSessions::DesktopGagSessions(const Sessions& sessions, QObject* parent)
    : QObject(parent), m_sessions(sessions)
{
    const auto tell = [this] { Q_EMIT conversationBaseOwnedChanged(ownsConversationBase()); };
    connect(&sessions.call, &DoruCallSession::callingChanged, this, tell);
    connect(&sessions.music, &BrainrotMusicSession::performingChanged, this, tell);
}

bool DesktopGagSessions::ownsConversationBase() const
{
    return m_sessions.call.calling() || m_sessions.music.performing();
}

bool DesktopGagSessions::desktopGagHoldsFigure() const
{
    return m_sessions.music.active() || m_sessions.call.calling() || m_sessions.peek.active() ||
           m_sessions.glitch.active() || m_sessions.jobChase.active();
}

void DesktopGagSessions::cancelActiveDesktopGags()
{
    m_sessions.swarm.cancelIfActive();
    m_sessions.music.cancelIfActive();
    m_sessions.call.cancelIfActive();
    m_sessions.peek.cancelIfActive();
    m_sessions.glitch.cancelIfActive();
    m_sessions.jobChase.cancelIfActive();
    m_sessions.windowVacuum.cancelIfActive();
    m_sessions.arrival.cancelIfActive();
}

} // namespace plumora
