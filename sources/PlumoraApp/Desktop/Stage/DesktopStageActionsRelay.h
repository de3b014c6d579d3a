#pragma once

#include "PlumoraApp/Desktop/Stage/DesktopStageActions.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// The stage's actions as the stage state holds them from its construction on. They are the
// interaction controller's, built over the stage: the stage's composition makes the relay first,
// and the interaction's composition joins the controller for the controller's lifetime (Joined).
// Until it joins, and after it leaves, every step is skipped and no accessory is equipped.
class DesktopStageActionsRelay final : public DesktopStageActions, public JoinedRelay<DesktopStageActions>
{
public:
    void handleDesktopPrimaryTap() override;
    void handleDesktopSecondaryTap() override;
    bool equipAccessory(const QString& accessoryID, const QString& packID,
                        const QString& variationID) override;
    void tappableHeadLineTapped() override;
    void syncOverlayInteractionMode() override;
    void focusOverlayForDesktopInteraction() override;
};

} // namespace plumora
