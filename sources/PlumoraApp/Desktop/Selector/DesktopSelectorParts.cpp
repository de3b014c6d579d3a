#include "PlumoraApp/Desktop/Selector/DesktopSelectorParts.h"

#include "PlumoraApp/Companion/Lifecycle/CompanionLifecycleParts.h"
#include "PlumoraApp/Desktop/Selector/CompanionSelectorLayerRow.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Menu/MenuParts.h"
#include "PlumoraApp/ShellHosts/AppCommonParts.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"

namespace plumora {

DesktopSelectorParts::Needs DesktopSelectorParts::Needs::from(
    const AppCommonParts& common, MenuParts& menuParts, CompanionLifecycleParts& companionLifecycleParts,
    CompanionNormalizedPreviewCache& normalizedPreviews, DesktopStageParts& desktopStageParts)
{
    return Needs{.clock = common.env.clock,
                 .menu = *menuParts.menu,
                 .companionScene = common.companionScene,
                 .companionActivation = *companionLifecycleParts.companionActivation,
                 .normalizedPreviews = normalizedPreviews,
                 .layers = desktopStageParts.desktopStageState->layers()};
}

DesktopSelectorParts::DesktopSelectorParts(const Needs& needs)
{
    companionSelector = std::make_unique<CompanionSelectorOverlayModel>(
        CompanionSelectorOverlayModel::Parts{.clock = needs.clock,
                                             .menu = needs.menu,
                                             .scene = needs.companionScene,
                                             .activation = needs.companionActivation,
                                             .previews = needs.normalizedPreviews});
    CompanionSelectorLayerRow::add(needs.layers, *companionSelector);
}

DesktopSelectorParts::~DesktopSelectorParts() = default;

} // namespace plumora
