#include "SceneFixtures.h"

#include "PlumoraCompanionKit/Catalog/CompanionPackFolderReader.h"
#include "TestSupport/Fixtures.h"

#include <gtest/gtest.h>

namespace plumora::testing {

CompanionPack packAt(const QString& folder)
{
    return CompanionPackFolderReader::readPack(folder, CompanionPackSource::bundled);
}

CompanionPack rigPack()
{
    return packAt(fixturePath(QStringLiteral("scenes/rig")));
}

CompanionPack pebblePack()
{
    return packAt(buildPath(QStringLiteral("test-resources/CompanionPacks/Pebble")));
}

std::shared_ptr<NativeSpineScene> loadScene(const CompanionPack& pack,
                                            const NativeSpineSemanticCatalogBuilder& semantics)
{
    auto scene = NativeSpineScene::load(pack, semantics);
    EXPECT_TRUE(scene) << pack.id().toStdString();
    return scene;
}

NativeSpineFrameInputs frameInputs(const NativeSpinePlayback& playback, double time, float facingScaleX)
{
    NativeSpineFrameInputs inputs;
    inputs.playback = playback;
    inputs.playbackTime = time;
    inputs.facingScaleX = facingScaleX;
    inputs.size = QSizeF(300, 300);
    return inputs;
}

NativeSpineRenderFrame drawFrame(NativeSpineScene& scene, const NativeSpinePlayback& playback, double time,
                                 float facingScaleX)
{
    NativeSpineFrameStepResult result = scene.renderFrame(frameInputs(playback, time, facingScaleX));
    EXPECT_EQ(result.status, NativeSpineFrameStepResult::Status::drawn);
    return result.frame ? *result.frame : NativeSpineRenderFrame{};
}

NativeSpinePlayback basePlayback(const QString& name, bool loops)
{
    return NativeSpinePlayback::single(name, loops);
}

NativeSpineTrackPlayback track(int index, const QString& name, bool loops, float timeScale)
{
    return NativeSpineTrackPlayback{index, name, loops, timeScale, {}};
}

std::string frameBytes(const NativeSpineRenderFrame& frame)
{
    std::string bytes;
    for (const NativeSpineRenderPass& pass : frame.passes) {
        bytes.append(reinterpret_cast<const char*>(&pass.atlasPageIndex), sizeof pass.atlasPageIndex);
        bytes.append(reinterpret_cast<const char*>(&pass.blendMode), sizeof pass.blendMode);
        bytes.append(reinterpret_cast<const char*>(pass.vertices.data()),
                     pass.vertices.size() * sizeof(NativeSpineRenderVertex));
    }
    return bytes;
}

} // namespace plumora::testing
