#pragma once

#include "PlumoraCore/Stage/OverlayLayerRegistry.h"

namespace plumora {

class DesktopStageModel;

namespace SnapPlatformLayerRow {

// The platforms the figure can be dropped on are a child of the overlay root above every other,
// drawn from `stage`: mounted at the first drag and kept, never taking a click.
void add(OverlayLayerRegistry& layers, DesktopStageModel& stage);

} // namespace SnapPlatformLayerRow

} // namespace plumora
