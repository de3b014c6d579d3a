#pragma once

#include <QString>

namespace plumora {

// What the desktop stage asks of the features around it when the user acts on it, or when a
// change needs an imperative step.
class DesktopStageActions
{
public:
    virtual ~DesktopStageActions() = default;

    // A click on the figure (never while it is dragged).
    virtual void handleDesktopPrimaryTap() = 0;
    virtual void handleDesktopSecondaryTap() = 0;
    // Equips an accessory of a pack; returns whether it was equipped.
    virtual bool equipAccessory(const QString& accessoryID, const QString& packID,
                                const QString& variationID) = 0;
    // The head bubble's tappable line was tapped: the feature that put it there answers.
    virtual void tappableHeadLineTapped() = 0;
    // The overlay's click-through may have to change (camera, onboarding, a gift).
    virtual void syncOverlayInteractionMode() = 0;
    // Best effort: the overlay takes the keyboard focus so the user can click the gift.
    virtual void focusOverlayForDesktopInteraction() = 0;
};

} // namespace plumora
