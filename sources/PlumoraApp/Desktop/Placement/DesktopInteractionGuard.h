#pragma once

namespace plumora {

class AppStatusModel;
class CompanionPack;
class DesktopOverlayPlacement;
class DesktopPresentationConditions;
struct CompanionAvailabilityPolicy;

// What desktop interactions (capture, the chat composer, the action menu, speech input) and the
// companion pickers ask before they act.
class DesktopInteractionGuard
{
public:
    static constexpr auto suppressedStatusMessage = "Fablewisp is hidden on sensitive browser content.";

    // All outlive the guard.
    struct Parts
    {
        const DesktopPresentationConditions& conditions;
        const DesktopOverlayPlacement& overlay;
        const CompanionAvailabilityPolicy& availability;
        AppStatusModel& status;
    };

    explicit DesktopInteractionGuard(Parts parts);

    // Whether the companion is there to interact with; hidden by browser content, it says so on
    // the status line and refuses.
    bool requireVisibleCompanionInteraction();
    // Whether the configuration lets the pack be used (IDs compared trimmed and lower-cased).
    bool isCompanionPackAvailable(const CompanionPack& pack) const;

private:
    const DesktopPresentationConditions& m_conditions;
    const DesktopOverlayPlacement& m_overlay;
    const CompanionAvailabilityPolicy& m_availability;
    AppStatusModel& m_status;
};

} // namespace plumora
