#pragma once

#include "PlumoraApp/Nook/PlumoraNookScene.h"

#include <QString>

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace plumora {

// The built-in nook scenes: which exist, in which order they are listed, which companions own a
// room no other companion sees, and the scene that stands in for an unknown id.
namespace PlumoraNookSceneCatalog {

inline const QString defaultSceneID = QStringLiteral("brisko-bedroom");

// The eleven scenes, in list order.
const std::vector<PlumoraNookScene>& allScenes();
// Scene id → the companions that alone may use it.
const std::map<QString, std::set<QString>>& exclusiveSceneCompanionIDs();
// The companion's own room; none for a companion without one.
std::optional<QString> exclusiveSceneID(const QString& companionID);
// The scenes the companion may use, in list order: its own room alone, else the shared scenes.
std::vector<PlumoraNookScene> scenes(const QString& companionID);
// The scene with the id, else the default scene.
const PlumoraNookScene& scene(const QString& sceneID);

const std::set<QString>& zuvaRoomCompanionIDs();
const std::set<QString>& snuggletsRoomCompanionIDs();
const std::set<QString>& doruRoomCompanionIDs();
const std::set<QString>& vavadRoomCompanionIDs();
const std::set<QString>& wrenloRoomCompanionIDs();
const std::set<QString>& quilletRoomCompanionIDs();

// The shared slot list of the three PebblePals rooms, less the excluded ids.
std::vector<PlumoraNookSlot> pebblePalsSlots(double leftWallX, PlumoraNookSize leftWallSize,
                                             double rightWallX, PlumoraNookSize rightWallSize,
                                             PlumoraNookPoint cushionAnchor, PlumoraNookSize cushionSize,
                                             double leftDecorBackX, double rightDecorFrontX,
                                             double rightDecorBackX, double floorDecorY,
                                             const std::set<QString>& excludedSlotIDs);
// Titles every slot that takes decor "Decor A", "Decor B", … in list order.
void letterDecorSlots(std::vector<PlumoraNookSlot>& layout);

} // namespace PlumoraNookSceneCatalog

} // namespace plumora
