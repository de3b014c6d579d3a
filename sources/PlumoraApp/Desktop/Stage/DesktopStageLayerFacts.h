#pragma once

#include "PlumoraApp/Desktop/Stage/DesktopStageFacts.h"
#include "PlumoraCore/Stage/OverlayLayerSlots.h"

namespace plumora {

// What the stage's slot rules read of the features' facts and of the stage's own evaluation:
// whether the voice pill is fixed and the trumpet shows.
OverlayLayerSlots::StageFacts desktopStageLayerFacts(const DesktopStageFacts& facts, bool voicePillFixed,
                                                     bool voiceTrumpetVisible);

} // namespace plumora
