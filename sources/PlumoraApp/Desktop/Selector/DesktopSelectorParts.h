#pragma once

#include "PlumoraApp/Desktop/Selector/CompanionSelectorOverlayModel.h"

#include <memory>

namespace plumora {

struct AppCommonParts;
class CompanionLifecycleParts;
class DesktopStageParts;
class MenuParts;
class OverlayLayerRegistry;

// The companion selector island over the desktop.
class DesktopSelectorParts
{
public:
    // The parts of the subsystems below this one that its parts are built from.
    struct Needs
    {
        static Needs from(const AppCommonParts& common, MenuParts& menuParts,
                          CompanionLifecycleParts& companionLifecycleParts,
                          CompanionNormalizedPreviewCache& normalizedPreviews,
                          DesktopStageParts& desktopStageParts);
        Clock& clock;
        MenuRoutingModel& menu;
        const CompanionSceneModel& companionScene;
        CompanionActivation& companionActivation;
        CompanionNormalizedPreviewCache& normalizedPreviews;
        // Where the island registers as a child of the overlay root.
        OverlayLayerRegistry& layers;
    };

    explicit DesktopSelectorParts(const Needs& needs);
    ~DesktopSelectorParts();
    DesktopSelectorParts(const DesktopSelectorParts&) = delete;
    DesktopSelectorParts& operator=(const DesktopSelectorParts&) = delete;

    std::unique_ptr<CompanionSelectorOverlayModel> companionSelector;
};

} // namespace plumora
