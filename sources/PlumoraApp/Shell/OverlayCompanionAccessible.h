#pragma once

namespace plumora {

// Makes the screen reader meet an overlay item with a shape of its own (OverlayCompanionRegion,
// the companion) where its shape is: while the overlay holds the item still and the figure walks
// in a window of its own, its rectangle is moved by the region's shift. It reads what the item's
// Accessible properties say (role, name, description) and presses as Accessible.onPressAction
// does. Installed once; later calls do nothing.
void installOverlayCompanionAccessible();

} // namespace plumora
