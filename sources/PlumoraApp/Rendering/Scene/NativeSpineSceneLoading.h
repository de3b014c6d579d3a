#pragma once

// The steps scene loading and the shared skeleton have in common: reading a pack's skeletal
// files, loading them into the runtime, and deriving what a scene keeps from the manifest and
// the skeleton.

#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"

#include <QByteArray>

#include <optional>
#include <vector>

namespace plumora {
class DecodedImageCache;
} // namespace plumora

namespace plumora::sceneLoading {

struct PackSpineFiles
{
    QString atlasPath;
    QByteArray atlasText;
    QByteArray skeletonText;
};

struct MixingEntry
{
    QString from;
    QString to;
    float mix = 0;
};

// What a scene takes from the manifest and the skeleton besides the runtime objects.
struct SceneMetadata
{
    std::optional<QString> defaultAnimationName;
    QSet<QString> availableAnimationNames;
    QStringList runtimeAnimationNames; // the skeleton's own order
    QSet<QString> availableBoneNames;
    QHash<QString, QSet<QString>> animationBoneNames;
    float defaultMixDuration = 0.2f;
    float overlayMixDuration = 0.14f;
    QSet<QString> zeroMixAnimationNames;
    std::vector<MixingEntry> mixingEntries;
    std::optional<QString> defaultSkinName;
    std::optional<NativeSpineScene::PresentationConfig> presentationConfig;
};

// None without `rendering.spine`. Files are opened through the pack, so a name that leaves the
// pack folder fails like an unreadable file (IoError); an empty file is unusable content.
std::optional<PackSpineFiles> readPackSpineFiles(const CompanionPack& pack);

// The atlas, its page images and the skeleton data (gate held); the pages come through `images`
// when one is given. Throws NativeSpineRuntimeError.
std::shared_ptr<NativeSpineSkeletonResources>
loadResourcesUnlocked(const CompanionPack& pack, const PackSpineFiles& files,
                      const DecodedImageCache* images = nullptr);

SceneMetadata sceneMetadataUnlocked(const CompanionPack& pack, const skeletal::SkeletonData& data);

// Bone names and, per animation, the bones its bone timelines key, from the loaded skeleton data
// (the skeleton text is parsed once, by the runtime's reader).
void readAnimationBoneNames(const skeletal::SkeletonData& data, QSet<QString>& boneNames,
                            QHash<QString, QSet<QString>>& animationBoneNames);

// The animations whose poses make up the model bounds: the manifest's references in ascending
// order, then the catalog's entries with a model role, each name once.
QStringList modelBoundsAnimationNames(const CompanionPack& pack, const NativeSpineSemanticCatalog& catalog);

void setMixTableUnlocked(skeletal::SkeletonDrawable& drawable, const SceneMetadata& metadata);

} // namespace plumora::sceneLoading
