#include "PlumoraApp/Gags/DoomscrollSwarmLayerRow.h"

#include "PlumoraApp/Gags/DoomscrollSwarmLayerModel.h"
#include "PlumoraApp/Gags/DoomscrollSwarmSession.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"

namespace plumora::DoomscrollSwarmLayerRow {

void add(OverlayLayerRegistry& layers, DoomscrollSwarmSession& swarm, DoomscrollSwarmLayerModel& clones)
{
    layers.add({.place = OverlayLayerPlace::stage,
                .name = QStringLiteral("doomscrollSwarm"),
                .listNumber = QStringLiteral("8"),
                .zIndex = 6,
                .hits = OverlayLayerHits::on,
                .owner = QStringLiteral("gag events"),
                .file = QStringLiteral("qrc:/qt/qml/Plumora/Gags/DoomscrollSwarmLayer.qml"),
                .model = &clones},
               swarm, &DoomscrollSwarmSession::swarmingChanged, &DoomscrollSwarmSession::swarming);
}

} // namespace plumora::DoomscrollSwarmLayerRow
