#pragma once

#include "PlumoraCompanionKit/Models/ManifestCoding.h"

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

    friend bool operator==(const CompanionAuthoringMetadataManifest&, const CompanionAuthoringMetadataManifest&) = default;
    static constexpr auto manifestFields()
    {
        using M = CompanionAuthoringMetadataManifest;
        return std::tuple{manifest::field("pipeline", &M::pipeline),
            manifest::field("sourceDirectory", &M::sourceDirectory),
            manifest::field("reviewMediaDirectory", &M::reviewMediaDirectory),
            manifest::field("derivation", &M::derivation), manifest::field("notes", &M::notes)};
    }
};

enum class CompanionBehaviorGraphOrigin { imported, synthesized, unavailable };
PLUMORA_JSON_TEXT_ENUM(CompanionBehaviorGraphOrigin,
    {CompanionBehaviorGraphOrigin::imported, "imported"},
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

    friend bool operator==(const CompanionLegacyMetadataManifest&, const CompanionLegacyMetadataManifest&) = default;
    static constexpr auto manifestFields()
    {
        using M = CompanionLegacyMetadataManifest;
        return std::tuple{manifest::field("sourceProject", &M::sourceProject), manifest::field("type", &M::type),
            manifest::field("subtype", &M::subtype), manifest::field("configVersion", &M::configVersion),
            manifest::field("configAssetPath", &M::configAssetPath),
            manifest::field("behaviorAssetPath", &M::behaviorAssetPath),
            manifest::field("spineAssetDirectory", &M::spineAssetDirectory),
            manifest::field("behaviorGraphOrigin", &M::behaviorGraphOrigin),
            manifest::field("currentAuthoringSource", &M::currentAuthoringSource),
            manifest::field("currentSourceSummary", &M::currentSourceSummary)};
    }
};

} // namespace plumora
