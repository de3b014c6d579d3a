#pragma once

#include "PlumoraApp/Nook/PlumoraNookScene.h"

// The rooms of the scene catalog, each built once by its own file.
namespace plumora::NookRooms {

PlumoraNookScene briskoBedroom();
PlumoraNookScene zuvaRoom();
PlumoraNookScene snuggletsRoom();
PlumoraNookScene doruRoom();
PlumoraNookScene vavadRoom();
PlumoraNookScene wrenloRoom();
PlumoraNookScene quilletRoom();
// The four pictures with a seated companion and nothing to furnish.
PlumoraNookScene plainScene(const QString& id, const QString& title, const QString& subtitle,
                            const QString& artName, PlumoraNookPoint companionAnchor);

// Items drawn from the art named like their id in `folder`.
PlumoraNookFurnitureItem item(const QString& id, const QString& title, PlumoraNookFurnitureKind kind,
                              const QString& folder);
// "NookScenes/<sceneID>/furniture".
QString furnitureFolder(const QString& sceneID);

} // namespace plumora::NookRooms
