#include "PlumoraApp/Desktop/Selector/DesktopSelectorParts.h"

namespace plumora {

DesktopSelectorParts::DesktopSelectorParts(const Needs& needs)
{
    companionSelector = std::make_unique<CompanionSelectorOverlayModel>(
        CompanionSelectorOverlayModel::Parts{.clock = needs.clock,
                                             .menu = needs.menu,
                                             .scene = needs.companionScene,
                                             .activation = needs.companionActivation,
                                             .previews = needs.normalizedPreviews});
}

DesktopSelectorParts::~DesktopSelectorParts() = default;

} // namespace plumora
