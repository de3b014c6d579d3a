#pragma once

#include "PlumoraApp/Desktop/Selector/CompanionSelectorOverlayModel.h"

#include <memory>

namespace plumora {

struct AppCommonParts;
class CompanionLifecycleParts;
class MenuParts;

// The companion selector island over the desktop.
class DesktopSelectorParts
{
public:
    // The parts of the subsystems below this one that its parts are built from.
    struct Needs
    {
        static Needs from(const AppCommonParts& common, MenuParts& menuParts,
                          CompanionLifecycleParts& companionLifecycleParts,
                          CompanionNormalizedPreviewCache& normalizedPreviews);
        Clock& clock;
        MenuRoutingModel& menu;
        const CompanionSceneModel& companionScene;
        CompanionActivation& companionActivation;
        CompanionNormalizedPreviewCache& normalizedPreviews;
    };

    explicit DesktopSelectorParts(const Needs& needs);
    ~DesktopSelectorParts();
    DesktopSelectorParts(const DesktopSelectorParts&) = delete;
    DesktopSelectorParts& operator=(const DesktopSelectorParts&) = delete;

    std::unique_ptr<CompanionSelectorOverlayModel> companionSelector;
};

} // namespace plumora
