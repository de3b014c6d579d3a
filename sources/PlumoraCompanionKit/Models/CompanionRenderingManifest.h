#pragma once

// Where the pack's skeletal animation lives: skeleton, atlas, page images, skins and the
// still preview. Paths are relative to the pack folder.

#include "PlumoraAppSupport/JsonRecordFields.h"

namespace plumora {

// A fixed still presentation: one slot shows one attachment and every slot whose name begins
// with a hidden prefix shows nothing (hiding comes last).
struct CompanionSpineReferencePoseManifest
{
    QString slotName;
    QString attachmentName;
    std::vector<QString> hiddenSlotPrefixes;

    friend bool operator==(const CompanionSpineReferencePoseManifest&,
                           const CompanionSpineReferencePoseManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionSpineReferencePoseManifest;
        return std::tuple{record::field("slotName", &M::slotName),
                          record::field("attachmentName", &M::attachmentName),
                          record::field("hiddenSlotPrefixes", &M::hiddenSlotPrefixes)};
    }
};

struct CompanionSpinePresentationManifest
{
    std::optional<CompanionSpineReferencePoseManifest> referencePose;

    friend bool operator==(const CompanionSpinePresentationManifest&,
                           const CompanionSpinePresentationManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionSpinePresentationManifest;
        return std::tuple{record::field("referencePose", &M::referencePose)};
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
    static constexpr auto jsonFields()
    {
        using M = CompanionSpineAssetManifest;
        return std::tuple{record::field("skeletonFile", &M::skeletonFile),
                          record::field("atlasFile", &M::atlasFile),
                          record::field("textureFiles", &M::textureFiles),
                          record::field("availableSkins", &M::availableSkins),
                          record::field("availableAnimationCount", &M::availableAnimationCount),
                          record::field("previewRegionName", &M::previewRegionName),
                          record::field("previewImageFile", &M::previewImageFile),
                          record::field("presentation", &M::presentation)};
    }
};

struct CompanionRenderingManifest
{
    // Absent: the pack has no skeleton and no preview image.
    std::optional<CompanionSpineAssetManifest> spine;

    friend bool operator==(const CompanionRenderingManifest&, const CompanionRenderingManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionRenderingManifest;
        return std::tuple{record::field("spine", &M::spine)};
    }
};

} // namespace plumora

// The coding of these records is compiled once, in the pack manifest's source file.
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionSpineReferencePoseManifest);
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionSpinePresentationManifest);
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionSpineAssetManifest);
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionRenderingManifest);
