#pragma once

// Mouth shapes for lip sync and the map from visemes to shapes. Readers compare shape and
// viseme names trimmed and lower-cased; equality compares them exactly as written.

#include "PlumoraAppSupport/JsonRecordFields.h"

namespace plumora {

struct CompanionMouthShapeManifest
{
    QString shape;
    QString animation; // used exactly as written

    friend bool operator==(const CompanionMouthShapeManifest&, const CompanionMouthShapeManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionMouthShapeManifest;
        return std::tuple{record::field("shape", &M::shape), record::field("animation", &M::animation)};
    }
};

struct CompanionVisemeMappingManifest
{
    QString viseme;
    QString shape;

    friend bool operator==(const CompanionVisemeMappingManifest&,
                           const CompanionVisemeMappingManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionVisemeMappingManifest;
        return std::tuple{record::field("viseme", &M::viseme), record::field("shape", &M::shape)};
    }
};

struct CompanionMouthManifest
{
    double mouthAlpha = 0; // carried only
    double textSpeed = 0;  // carried only
    std::vector<CompanionMouthShapeManifest> shapes;
    std::vector<CompanionVisemeMappingManifest> textVisemeMap;

    // The form in which readers compare shape and viseme names.
    static QString normalizedName(const QString& name);
    // The animation that poses the mouth for a viseme, through its shape. Where two entries
    // share a normalized name the first one counts; an empty name never matches.
    std::optional<QString> animationForViseme(const QString& viseme) const;

    friend bool operator==(const CompanionMouthManifest&, const CompanionMouthManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionMouthManifest;
        return std::tuple{record::field("mouthAlpha", &M::mouthAlpha),
                          record::field("textSpeed", &M::textSpeed), record::field("shapes", &M::shapes),
                          record::field("textVisemeMap", &M::textVisemeMap)};
    }
};

} // namespace plumora

// The coding of these records is compiled once, in the pack manifest's source file.
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionMouthShapeManifest);
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionVisemeMappingManifest);
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionMouthManifest);
