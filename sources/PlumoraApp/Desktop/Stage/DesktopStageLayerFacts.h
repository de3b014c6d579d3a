#pragma once

#include "PlumoraApp/Desktop/Stage/DesktopStageFacts.h"
#include "PlumoraCore/Stage/OverlayLayerSlots.h"

namespace plumora {

// What the stage's slot rules read of the features' facts.
OverlayLayerSlots::StageFacts desktopStageLayerFacts(const DesktopStageFacts& facts);

} // namespace plumora
