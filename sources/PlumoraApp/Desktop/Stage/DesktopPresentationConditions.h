#pragma once

namespace plumora {

// What other features have on the desktop that changes where and whether the overlay shows.
// Absent: nothing of theirs is shown, browser content allows the overlay, and the companion can
// be drawn while a pack is selected for a user who may use the companion features.
class DesktopPresentationConditions
{
public:
    virtual ~DesktopPresentationConditions() = default;
    // The companion selector shows in its full-screen form.
    virtual bool companionSelectorOverlayPromoted() const = 0;
    // Browser awareness hides the overlay on sensitive content.
    virtual bool browserAwarenessSuppressesOverlay() const = 0;
    virtual bool browserAwarenessSuppressionIndicatorVisible() const = 0;
    virtual bool browserAwarenessSuppressionOverlayPromoted() const = 0;
    // A pack is selected and the companion may be drawn.
    virtual bool activeCompanionCanRender() const = 0;
    // The onboarding's intro before the sign-in has the companion on the desktop.
    virtual bool preAuthIntroActive() const = 0;
    // A run of the onboarding places the figure: nothing else starts a move or an activity.
    virtual bool onboardingOwnsStage() const = 0;
};

} // namespace plumora
