#pragma once

// Packs and frames for the scene tests: the small rig under tests/fixtures/scenes/rig (accessory
// skins, a bone that inherits no reflection, a user event) and the generated test pack.

#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <memory>
#include <string>

namespace plumora::testing {

CompanionPack rigPack();
CompanionPack pebblePack();
// A pack read from any folder.
CompanionPack packAt(const QString& folder);

std::shared_ptr<NativeSpineScene> loadScene(const CompanionPack& pack,
                                            const NativeSpineSemanticCatalogBuilder& semantics = {});

// A frame of `playback` at `time` in a 300 × 300 surface; fails the test when nothing is drawn.
NativeSpineRenderFrame drawFrame(NativeSpineScene& scene, const NativeSpinePlayback& playback, double time,
                                 float facingScaleX = 1);
NativeSpineFrameInputs frameInputs(const NativeSpinePlayback& playback, double time, float facingScaleX = 1);
// Everything a frame draws with, byte for byte: two frames draw alike exactly when these match.
std::string frameBytes(const NativeSpineRenderFrame& frame);

// Playbacks of one track.
NativeSpinePlayback basePlayback(const QString& name, bool loops = true);
NativeSpineTrackPlayback track(int index, const QString& name, bool loops = true, float timeScale = 1);

} // namespace plumora::testing
