#pragma once

namespace plumora {

class DoomscrollSwarmLayerModel;
class DoomscrollSwarmSession;
class OverlayLayerRegistry;

namespace DoomscrollSwarmLayerRow {

// The swarm's clones are a layer of the stage, mounted exactly while a run is on.
void add(OverlayLayerRegistry& layers, DoomscrollSwarmSession& swarm, DoomscrollSwarmLayerModel& clones);

} // namespace DoomscrollSwarmLayerRow

} // namespace plumora
