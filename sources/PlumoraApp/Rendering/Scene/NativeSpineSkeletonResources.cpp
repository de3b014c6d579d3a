#include "PlumoraApp/Rendering/Scene/NativeSpineSkeletonResources.h"

#include "PlumoraSkeletalRuntime/Access/NativeSpineRuntimeGate.h"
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
    skeletal::NativeSpineRuntimeGate::withLock([&] {
        // The data's attachments point into the atlas's regions, so the data goes first.
        m_skeletonData.reset();
        m_atlas.reset();
    });
}

} // namespace plumora
