#pragma once

#include <QImage>
#include <QList>

#include <memory>

namespace plumora {

namespace skeletal {
class Atlas;
class SkeletonData;
} // namespace skeletal

// The page images of one loaded atlas, in page order (page index k of a pass addresses image k).
// One object per loaded skeleton, shared by every scene made on it: its address is the identity
// under which a drawing surface keeps one set of textures per skeleton.
struct NativeSpineAtlasPages
{
    QList<QImage> images;
    bool premultipliedAlpha = false; // the atlas marks its pages as premultiplied
};

// An atlas and the skeleton data loaded from it. Whoever loaded them owns them: a scene that
// loaded its own, or a shared skeleton that lends them to the scenes it makes. Both are disposed
// together under the runtime gate, after every drawable made on them.
class NativeSpineSkeletonResources
{
public:
    NativeSpineSkeletonResources(std::unique_ptr<skeletal::Atlas> atlas,
                                 std::unique_ptr<skeletal::SkeletonData> skeletonData,
                                 QList<QImage> pageImages);
    ~NativeSpineSkeletonResources();
    NativeSpineSkeletonResources(const NativeSpineSkeletonResources&) = delete;
    NativeSpineSkeletonResources& operator=(const NativeSpineSkeletonResources&) = delete;

    const skeletal::Atlas& atlas() const { return *m_atlas; }
    const skeletal::SkeletonData& skeletonData() const { return *m_skeletonData; }
    const std::shared_ptr<const NativeSpineAtlasPages>& pages() const { return m_pages; }

private:
    std::unique_ptr<skeletal::Atlas> m_atlas;
    std::unique_ptr<skeletal::SkeletonData> m_skeletonData;
    std::shared_ptr<const NativeSpineAtlasPages> m_pages;
};

} // namespace plumora
