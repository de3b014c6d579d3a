#pragma once

#include "PlumoraApp/Menu/PlumoraMenuTab.h"

namespace plumora {

struct PlumoraFeatureFlags;

// Which tabs the panel shows and which of them a guest or a gated account cannot open.
namespace MenuTabRules {

// The sentence the sign-in sheet shows for a locked tab unless the gate blocked the account.
inline constexpr auto lockedTabMessage =
    "Create an account or sign in to unlock chat, inventory, friends, quests, and companion controls.";

// Home, companion, settings, dev and creator always show; inventory and friends need a selected
// companion; quests also needs its feature "enabled", shop its feature not "off".
bool isMenuTabVisible(PlumoraMenuTab tab, bool hasSelectedPack, const PlumoraFeatureFlags& flags);
// Settings never locks; home stays open while the pre-sign-in companion picker runs; every other
// tab locks until the companion features unlock.
bool isMenuTabLocked(PlumoraMenuTab tab, bool preAuthCompanionSelectionActive,
                     bool companionFeaturesUnlocked);

} // namespace MenuTabRules

} // namespace plumora
