#include "PlumoraApp/Menu/MenuTabRules.h"

#include "PlumoraServices/Configuration/PlumoraFeatureFlags.h"

namespace plumora::MenuTabRules {

bool isMenuTabVisible(PlumoraMenuTab tab, bool hasSelectedPack, const PlumoraFeatureFlags& flags)
{
    switch (tab) {
    case PlumoraMenuTab::home:
    case PlumoraMenuTab::companion:
    case PlumoraMenuTab::settings:
    case PlumoraMenuTab::dev:
    case PlumoraMenuTab::creator:
        return true;
    case PlumoraMenuTab::inventory:
    case PlumoraMenuTab::friends:
        return hasSelectedPack;
    case PlumoraMenuTab::quests:
        return hasSelectedPack && flags.quests == PlumoraFeatureAvailability::enabled;
    case PlumoraMenuTab::shop:
        return hasSelectedPack && flags.tokenShop != PlumoraFeatureAvailability::off;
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
