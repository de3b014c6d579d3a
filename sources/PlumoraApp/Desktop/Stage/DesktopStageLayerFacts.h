#pragma once

#include "PlumoraApp/Desktop/Stage/DesktopStageFacts.h"
#include "PlumoraCore/Stage/DesktopStageContent.h"
#include "PlumoraCore/Stage/OverlayLayerSlots.h"

#include <optional>

namespace plumora {

// What the stage's slot rules read of the features' facts and of the stage's own evaluation: the
// head card on show.
OverlayLayerSlots::StageFacts desktopStageLayerFacts(const DesktopStageFacts& facts,
                                                     std::optional<DesktopStageContent::HeadCard> card);

} // namespace plumora
