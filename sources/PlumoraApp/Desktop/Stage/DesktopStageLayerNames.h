#pragma once

#include "PlumoraCore/Stage/OverlayLayerSlots.h"

#include <QString>

namespace plumora::DesktopStageLayerNames {

// The name of a desktop stage layer slot as the views key their layer components by.
QString name(DesktopStageLayerSlot slot);
// "off", "on" or "own".
QString hits(OverlayLayerHits hits);

} // namespace plumora::DesktopStageLayerNames
