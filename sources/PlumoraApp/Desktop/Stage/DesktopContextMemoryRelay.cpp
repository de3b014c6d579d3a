#include "PlumoraApp/Desktop/Stage/DesktopContextMemoryRelay.h"

namespace plumora {

std::optional<ContextReferencePoint> DesktopContextMemoryRelay::lastContextReferencePoint() const
{
    return target() ? target()->lastContextReferencePoint() : std::nullopt;
}

std::optional<ContextShift> DesktopContextMemoryRelay::latestContextShift() const
{
    return target() ? target()->latestContextShift() : std::nullopt;
}

std::optional<QString> DesktopContextMemoryRelay::contextCue(const ContextSnapshot& snapshot) const
{
    return target() ? target()->contextCue(snapshot) : std::nullopt;
}

CompanionContextCategory DesktopContextMemoryRelay::contextCategory(const ContextSnapshot& snapshot) const
{
    return target() ? target()->contextCategory(snapshot) : CompanionContextCategory::unknown;
}

} // namespace plumora
