#include "PlumoraApp/Gags/DesktopGagSessions.h"

#include "PlumoraApp/Gags/DoruCallSession.h"
#include "PlumoraApp/Gags/DoruGlitchSession.h"
#include "PlumoraApp/Gags/WindowVacuumSession.h"

namespace plumora {

DesktopGagSessions::DesktopGagSessions(DoruCallSession& call, DoruGlitchSession& glitch,
                                       WindowVacuumSession& windowVacuum, QObject* parent)
    : QObject(parent), m_call(call), m_glitch(glitch), m_windowVacuum(windowVacuum)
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
    m_windowVacuum.cancelIfActive();
}

} // namespace plumora
