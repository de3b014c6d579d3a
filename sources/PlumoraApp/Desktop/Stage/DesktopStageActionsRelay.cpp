#include "PlumoraApp/Desktop/Stage/DesktopStageActionsRelay.h"

namespace plumora {

void DesktopStageActionsRelay::handleDesktopPrimaryTap()
{
    if (DesktopStageActions* actions = target())
        actions->handleDesktopPrimaryTap();
}

void DesktopStageActionsRelay::handleDesktopSecondaryTap()
{
    if (DesktopStageActions* actions = target())
        actions->handleDesktopSecondaryTap();
}

bool DesktopStageActionsRelay::equipAccessory(const QString& accessoryID, const QString& packID,
                                              const QString& variationID)
{
    DesktopStageActions* actions = target();
    return actions && actions->equipAccessory(accessoryID, packID, variationID);
}

void DesktopStageActionsRelay::tappableHeadLineTapped()
{
    if (DesktopStageActions* actions = target())
        actions->tappableHeadLineTapped();
}

void DesktopStageActionsRelay::syncOverlayInteractionMode()
{
    if (DesktopStageActions* actions = target())
        actions->syncOverlayInteractionMode();
}

void DesktopStageActionsRelay::focusOverlayForDesktopInteraction()
{
    if (DesktopStageActions* actions = target())
        actions->focusOverlayForDesktopInteraction();
}

} // namespace plumora
