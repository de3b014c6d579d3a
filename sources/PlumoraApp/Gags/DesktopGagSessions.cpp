#include "PlumoraApp/Gags/DesktopGagSessions.h"

#include "PlumoraApp/Gags/DoruCallSession.h"
#include "PlumoraApp/Gags/DoruGlitchSession.h"

namespace plumora {

DesktopGagSessions::DesktopGagSessions(DoruCallSession& call, DoruGlitchSession& glitch, QObject* parent)
    : QObject(parent), m_call(call), m_glitch(glitch)
{
}

bool DesktopGagSessions::desktopGagHoldsFigure() const
{
    return m_call.calling() || m_glitch.active();
}

void DesktopGagSessions::cancelActiveDesktopGags()
{
    m_call.cancelIfActive();
    m_glitch.cancelIfActive();
}

} // namespace plumora
