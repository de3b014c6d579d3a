#pragma once

// Packs for the companion parts' tests: small manifests in memory, and the generated packs the
// build makes (with real skeletal scenes).

#include "PlumoraApp/Companion/CompanionManifestPack.h"

namespace plumora {
class CompanionSceneModel;
}

namespace plumora::testing {

// tests/fixtures/companion/playback-manifest.json: two idles (one a one-shot special) and a
// standalone base clip with body and arms support tracks; no skeletal files.
CompanionPack playbackPack();
// The generated test packs, read from the build's test resources.
CompanionPack pebblePack();
CompanionPack zuvaPack();
// The folder holding them (a catalog folder the pack library can read).
QString testPackCatalogFolder();

// Puts `pack` into `scene` as the model holds it after its scene loaded: selected, scene and
// catalog set.
void loadPackWithScene(CompanionSceneModel& scene, const CompanionPack& pack);

} // namespace plumora::testing
