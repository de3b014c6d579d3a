#include "PlumoraApp/Desktop/Placement/DesktopInteractionGuard.h"

#include "PlumoraApp/Companion/CompanionAvailabilityPolicy.h"
#include "PlumoraApp/Desktop/Placement/DesktopOverlayPlacement.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"

namespace plumora {

DesktopInteractionGuard::DesktopInteractionGuard(Parts parts)
    : m_conditions(parts.conditions), m_overlay(parts.overlay), m_availability(parts.availability),
      m_status(parts.status)
{
}

bool DesktopInteractionGuard::requireVisibleCompanionInteraction()
{
    if (!m_overlay.activeCompanionCanRender())
        return false;
    if (m_conditions.preAuthIntroActive())
        return true;
    if (m_conditions.browserAwarenessSuppressesOverlay()) {
        m_status.setStatusMessage(QString::fromLatin1(suppressedStatusMessage));
        return false;
    }
    return true;
}

bool DesktopInteractionGuard::isCompanionPackAvailable(const CompanionPack& pack) const
{
    return m_availability.isEnabled(pack);
}

} // namespace plumora
