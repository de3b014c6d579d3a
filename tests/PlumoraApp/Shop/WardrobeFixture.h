#pragma once

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "TestSupport/Fixtures.h"

#include <QFile>

#include <memory>

namespace plumora::testing {

// The "wardrobe" fixture pack (hats, a scarf, a visor that rules out hats) or any other pack
// folder, read from disk as the library reads packs.
inline CompanionPack fixturePack(const QString& folder = fixturePath(QStringLiteral("packs/wardrobe")))
{
    QFile manifest(folder + QStringLiteral("/manifest.json"));
    manifest.open(QIODevice::ReadOnly);
    return CompanionPack(CompanionPackManifest::decode(manifest.readAll()),
                         CompanionPackSource::applicationSupport, QUrl::fromLocalFile(folder));
}

// A signed-in user with the wardrobe pack found and selected.
struct WardrobeState
{
    WardrobeState()
    {
        scene.setPacks({pack});
        scene.setSelectedPack(pack);
        userState.setSelectedPackID(pack.id());
    }

    VirtualClock clock;
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    CompanionPack pack = fixturePack();
    CompanionSceneModel scene{{.clock = clock, .eventAudio = nullptr}};
    UserStateModel userState{
        {.clock = clock, .defaults = *defaults, .initialStateUserKey = QStringLiteral("user-1")}};
};

} // namespace plumora::testing
