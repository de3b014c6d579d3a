#pragma once

// Where the pack's skeletal animation lives: skeleton, atlas, page images, skins and the
// still preview. Paths are relative to the pack folder.

#include "PlumoraCompanionKit/Models/ManifestCoding.h"

namespace plumora {

// A fixed still presentation: one slot shows one attachment and every slot whose name begins
// with a hidden prefix shows nothing (hiding comes last).
struct CompanionSpineReferencePoseManifest
{
    QString slotName;
    QString attachmentName;
    std::vector<QString> hiddenSlotPrefixes;

    friend bool operator==(const CompanionSpineReferencePoseManifest&, const CompanionSpineReferencePoseManifest&) = default;
    static constexpr auto manifestFields()
    {
        using M = CompanionSpineReferencePoseManifest;
        return std::tuple{manifest::field("slotName", &M::slotName),
            manifest::field("attachmentName", &M::attachmentName),
            manifest::field("hiddenSlotPrefixes", &M::hiddenSlotPrefixes)};
    }
};

struct CompanionSpinePresentationManifest
{
    std::optional<CompanionSpineReferencePoseManifest> referencePose;

    friend bool operator==(const CompanionSpinePresentationManifest&, const CompanionSpinePresentationManifest&) = default;
    static constexpr auto manifestFields()
    {
        using M = CompanionSpinePresentationManifest;
        return std::tuple{manifest::field("referencePose", &M::referencePose)};
    }
};

struct CompanionSpineAssetManifest
{
    QString skeletonFile;
    QString atlasFile;
    // Page images, used only when the atlas itself names none.
    std::vector<QString> textureFiles;
    std::vector<QString> availableSkins;
    qint64 availableAnimationCount = 0;
    std::optional<QString> previewRegionName; // carried only
    std::optional<QString> previewImageFile;
    std::optional<CompanionSpinePresentationManifest> presentation;

    friend bool operator==(const CompanionSpineAssetManifest&, const CompanionSpineAssetManifest&) = default;
    static constexpr auto manifestFields()
    {
        using M = CompanionSpineAssetManifest;
        return std::tuple{manifest::field("skeletonFile", &M::skeletonFile),
            manifest::field("atlasFile", &M::atlasFile), manifest::field("textureFiles", &M::textureFiles),
            manifest::field("availableSkins", &M::availableSkins),
            manifest::field("availableAnimationCount", &M::availableAnimationCount),
            manifest::field("previewRegionName", &M::previewRegionName),
            manifest::field("previewImageFile", &M::previewImageFile),
            manifest::field("presentation", &M::presentation)};
    }
};

struct CompanionRenderingManifest
{
    // Absent: the pack has no skeleton and no preview image.
    std::optional<CompanionSpineAssetManifest> spine;

    friend bool operator==(const CompanionRenderingManifest&, const CompanionRenderingManifest&) = default;
    static constexpr auto manifestFields()
    {
        using M = CompanionRenderingManifest;
        return std::tuple{manifest::field("spine", &M::spine)};
    }
};

} // namespace plumora
