#include "PlumoraApp/Menu/MenuTabRules.h"

#include "PlumoraServices/Configuration/PlumoraFeatureFlags.h"

namespace plumora::MenuTabRules {

bool isMenuTabVisible(PlumoraMenuTab tab, bool hasSelectedPack, bool hasPage,
                      const PlumoraFeatureFlags& flags)
{
    switch (tab) {
    case PlumoraMenuTab::home:
    case PlumoraMenuTab::companion:
    case PlumoraMenuTab::dev:
    case PlumoraMenuTab::creator:
        return true;
    case PlumoraMenuTab::settings:
        return hasPage;
    case PlumoraMenuTab::inventory:
    case PlumoraMenuTab::friends:
        return hasPage && hasSelectedPack;
    case PlumoraMenuTab::quests:
        return hasPage && hasSelectedPack && flags.quests == PlumoraFeatureAvailability::enabled;
    case PlumoraMenuTab::shop:
        return hasPage && hasSelectedPack && flags.tokenShop != PlumoraFeatureAvailability::off;
    }
    return false;
}

bool isMenuTabLocked(PlumoraMenuTab tab, bool preAuthCompanionSelectionActive, bool companionFeaturesUnlocked)
{
    if (tab == PlumoraMenuTab::home && preAuthCompanionSelectionActive)
        return false;
    if (companionFeaturesUnlocked)
        return false;
    return tab != PlumoraMenuTab::settings;
}

} // namespace plumora::MenuTabRules
