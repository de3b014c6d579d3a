#include "PlumoraApp/Rendering/Scene/NativeSpineSkeletonResources.h"

#include "PlumoraApp/Rendering/Scene/NativeSpineRuntimeDisposal.h"
#include "PlumoraSkeletalRuntime/Atlas.h"
#include "PlumoraSkeletalRuntime/SkeletonData.h"

namespace plumora {

NativeSpineSkeletonResources::NativeSpineSkeletonResources(
    std::unique_ptr<skeletal::Atlas> atlas, std::unique_ptr<skeletal::SkeletonData> skeletonData,
    QList<QImage> pageImages)
    : m_atlas(std::move(atlas)), m_skeletonData(std::move(skeletonData))
{
    auto pages = std::make_shared<NativeSpineAtlasPages>();
    pages->images = std::move(pageImages);
    pages->premultipliedAlpha = m_atlas->isPma();
    m_pages = std::move(pages);
}

NativeSpineSkeletonResources::~NativeSpineSkeletonResources()
{
    // The data's attachments point into the atlas's regions, so the data goes first.
    auto owned = std::make_shared<
        std::pair<std::unique_ptr<skeletal::SkeletonData>, std::unique_ptr<skeletal::Atlas>>>(
        std::move(m_skeletonData), std::move(m_atlas));
    disposeUnderRuntimeGate([owned] {
        owned->first.reset();
        owned->second.reset();
    });
}

} // namespace plumora
