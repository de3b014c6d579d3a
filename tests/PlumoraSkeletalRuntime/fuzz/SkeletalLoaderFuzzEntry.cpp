#include "SkeletalLoaderFuzzEntry.h"

#include "PlumoraSkeletalRuntime/Atlas.h"
#include "PlumoraSkeletalRuntime/SkeletalDataError.h"
#include "PlumoraSkeletalRuntime/Skeleton.h"
#include "PlumoraSkeletalRuntime/SkeletonData.h"
#include "PlumoraSkeletalRuntime/SkeletonJson.h"
#include "PlumoraSkeletalRuntime/SkeletonRenderer.h"

#include <memory>
#include <string_view>

namespace plumora::skeletal {

namespace {

void poseAndRender(const SkeletonData& data)
{
    Skeleton skeleton(data);
    SkeletonRenderer renderer;
    skeleton.setToSetupPose();
    skeleton.updateWorldTransform(Physics::reset);
    renderer.render(skeleton);
    for (const auto& skin : data.skins) {
        skeleton.setSkin(skin.get());
        skeleton.setSlotsToSetupPose();
        skeleton.scaleX = -skeleton.scaleX;
        skeleton.updateWorldTransform(Physics::update);
        renderer.render(skeleton);
    }
}

} // namespace

int fuzzSkeletalLoaders(const std::uint8_t* bytes, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    std::string_view atlasText = input;
    std::string_view skeletonText = input;
    if (const auto split = input.find("\n---\n"); split != std::string_view::npos) {
        atlasText = input.substr(0, split);
        skeletonText = input.substr(split + 5);
    }

    std::unique_ptr<Atlas> atlas;
    try {
        atlas = Atlas::parse(atlasText);
    } catch (const SkeletalDataError&) {
    }
    try {
        auto data = loadSkeletonJson(skeletonText, atlas.get());
        poseAndRender(*data);
    } catch (const SkeletalDataError&) {
    }
    return 0;
}

} // namespace plumora::skeletal
