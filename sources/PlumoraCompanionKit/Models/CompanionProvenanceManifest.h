#pragma once

#include "PlumoraAppSupport/JsonRecordFields.h"

namespace plumora {

// The pipeline and source folders a pack was produced from. Paths are never resolved.
struct CompanionAuthoringMetadataManifest
{
    QString pipeline;
    QString sourceDirectory;
    std::optional<QString> reviewMediaDirectory;
    std::optional<QString> derivation;
    std::optional<QString> notes;

    // Packs of this pipeline prefix their animation names with their own id.
    static constexpr QStringView canonicalSpinePipeline = u"canonical-spine";
    bool isCanonicalSpine() const { return pipeline == canonicalSpinePipeline; }

    friend bool operator==(const CompanionAuthoringMetadataManifest&,
                           const CompanionAuthoringMetadataManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionAuthoringMetadataManifest;
        return std::tuple{record::field("pipeline", &M::pipeline),
                          record::field("sourceDirectory", &M::sourceDirectory),
                          record::field("reviewMediaDirectory", &M::reviewMediaDirectory),
                          record::field("derivation", &M::derivation), record::field("notes", &M::notes)};
    }
};

enum class CompanionBehaviorGraphOrigin { imported, synthesized, unavailable };
PLUMORA_JSON_TEXT_ENUM(CompanionBehaviorGraphOrigin, {CompanionBehaviorGraphOrigin::imported, "imported"},
                       {CompanionBehaviorGraphOrigin::synthesized, "synthesized"},
                       {CompanionBehaviorGraphOrigin::unavailable, "unavailable"})

// Where a converted pack came from. Carried and compared; nothing reads it.
struct CompanionLegacyMetadataManifest
{
    QString sourceProject;
    QString type;
    QString subtype;
    qint64 configVersion = 0;
    QString configAssetPath;
    std::optional<QString> behaviorAssetPath;
    std::optional<QString> spineAssetDirectory;
    CompanionBehaviorGraphOrigin behaviorGraphOrigin = CompanionBehaviorGraphOrigin::imported;
    std::optional<QString> currentAuthoringSource;
    std::optional<QString> currentSourceSummary;

    friend bool operator==(const CompanionLegacyMetadataManifest&,
                           const CompanionLegacyMetadataManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionLegacyMetadataManifest;
        return std::tuple{record::field("sourceProject", &M::sourceProject),
                          record::field("type", &M::type),
                          record::field("subtype", &M::subtype),
                          record::field("configVersion", &M::configVersion),
                          record::field("configAssetPath", &M::configAssetPath),
                          record::field("behaviorAssetPath", &M::behaviorAssetPath),
                          record::field("spineAssetDirectory", &M::spineAssetDirectory),
                          record::field("behaviorGraphOrigin", &M::behaviorGraphOrigin),
                          record::field("currentAuthoringSource", &M::currentAuthoringSource),
                          record::field("currentSourceSummary", &M::currentSourceSummary)};
    }
};

} // namespace plumora

// The coding of these records is compiled once, in the pack manifest's source file.
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionAuthoringMetadataManifest);
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionLegacyMetadataManifest);
