#pragma once

#include "PlumoraCore/Stage/OverlayLayerRegistry.h"

namespace plumora {

class ToolConsent;

namespace ToolConsentLayerRow {

// The tools' first-use question is a child of the overlay root that opens its own window: mounted
// when `consent` first asks and kept, since the window is answered from within itself.
void add(OverlayLayerRegistry& layers, ToolConsent& consent);

} // namespace ToolConsentLayerRow

} // namespace plumora
