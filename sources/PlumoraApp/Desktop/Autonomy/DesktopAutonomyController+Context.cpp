#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"

namespace plumora {

void DesktopAutonomyController::startContextMonitoring() {}

void DesktopAutonomyController::startBrowserAwarenessMonitoring() {}

void DesktopAutonomyController::startRenderClock() {}

CompanionContextCategory DesktopAutonomyController::currentContextCategory() const
{
    return CompanionContextCategory::unknown;
}

std::optional<ContextShift> DesktopAutonomyController::latestContextShift() const
{
    return std::nullopt;
}

std::optional<DesktopContextExcursionPlan>
DesktopAutonomyController::currentContextExcursionPlan(CompanionContextCategory) const
{
    return std::nullopt;
}

bool DesktopAutonomyController::browserAwarenessSuppressesCompanion() const
{
    return false;
}

} // namespace plumora
