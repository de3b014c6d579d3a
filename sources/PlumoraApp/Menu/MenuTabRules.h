#pragma once

#include "PlumoraApp/Menu/PlumoraMenuTab.h"

namespace plumora {

struct PlumoraFeatureFlags;

// Which tabs the panel shows and which of them a guest or a gated account cannot open.
namespace MenuTabRules {

// The sentence the sign-in sheet shows for a locked tab unless the gate blocked the account.
inline constexpr auto lockedTabMessage =
    "Create an account or sign in to unlock chat, inventory, friends, quests, and companion controls.";

// Home, companion, dev and creator always show; inventory and friends need a selected companion;
// quests also needs its feature "enabled", shop its feature not "off". Every other tab of the tab
// bar also needs its page (`hasPage`): without one it would open onto a blank panel. Home is
// where every hidden tab falls back to; companion, dev and creator are reached from within
// other pages, not from the bar.
bool isMenuTabVisible(PlumoraMenuTab tab, bool hasSelectedPack, bool hasPage,
                      const PlumoraFeatureFlags& flags);
// Settings never locks; home stays open while the pre-sign-in companion picker runs; every other
// tab locks until the companion features unlock.
bool isMenuTabLocked(PlumoraMenuTab tab, bool preAuthCompanionSelectionActive,
                     bool companionFeaturesUnlocked);

} // namespace MenuTabRules

} // namespace plumora
