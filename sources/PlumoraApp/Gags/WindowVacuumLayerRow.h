#pragma once

namespace plumora {

class OverlayLayerRegistry;
class WindowVacuumSession;

namespace WindowVacuumLayerRow {

// The flight's picture is a layer of the stage, mounted while a window flies into the mouth.
void add(OverlayLayerRegistry& layers, WindowVacuumSession& vacuum);

} // namespace WindowVacuumLayerRow

} // namespace plumora
