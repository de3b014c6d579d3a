#pragma once

#include "PlumoraApp/Nook/PlumoraNookScene.h"

#include <vector>

// What the three PebblePals rooms share: the wallpaper is the background, the companion sits
// with "<id>_sitting_A_phase2_loop", art is drawn at authored scale.
namespace plumora::NookRooms {

struct PebblePalsRoom
{
    QString companionID;
    QString title;
    QString subtitle;
    QString backgroundItemID;
    PlumoraNookCompanionAnchor companionAnchor;
    std::vector<PlumoraNookFurnitureItem> furnitureItems;
    // The shared slots followed by the room's own, before the decor places are lettered.
    std::vector<PlumoraNookSlot> slotList;
    std::map<QString, QString> defaultPlacements;
    std::vector<PlumoraNookFixedDecoration> fixedDecorations;
};

PlumoraNookScene pebblePalsScene(PebblePalsRoom room);

// A decor place on top of painted furniture: its art stands on the bottom of its frame.
PlumoraNookSlot pebblePalsTopSlot(const char* slotID, PlumoraNookPoint anchor, PlumoraNookSize size,
                                  double zIndex);
// The room's own window place.
PlumoraNookSlot pebblePalsWindowSlot(PlumoraNookPoint anchor, PlumoraNookSize size);
// A further wall place that follows the window framing.
PlumoraNookSlot pebblePalsWallSlot(const char* slotID, const char* title, PlumoraNookPoint anchor,
                                   PlumoraNookSize size, double zIndex);
PlumoraNookFixedDecoration pebblePalsDecoration(const QString& sceneID, const char* decorationID,
                                                const char* assetName, PlumoraNookPoint anchor,
                                                PlumoraNookSize size, double zIndex, double artScale = 1);

} // namespace plumora::NookRooms
