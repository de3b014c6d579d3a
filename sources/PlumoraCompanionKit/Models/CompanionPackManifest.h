#pragma once

// The decoded "manifest.json" of a companion pack.

#include "PlumoraCompanionKit/Models/CompanionAnimationSetManifest.h"
#include "PlumoraCompanionKit/Models/CompanionFramingManifest.h"
#include "PlumoraCompanionKit/Models/CompanionMixingManifest.h"
#include "PlumoraCompanionKit/Models/CompanionMouthManifest.h"
#include "PlumoraCompanionKit/Models/CompanionPersonalityManifest.h"
#include "PlumoraCompanionKit/Models/CompanionProvenanceManifest.h"
#include "PlumoraCompanionKit/Models/CompanionRenderingManifest.h"
#include "PlumoraCompanionKit/Models/CompanionServiceManifest.h"
#include "PlumoraCompanionKit/Models/CompanionVector2Manifest.h"
#include "PlumoraCore/Models/CompanionPlacement.h"

#include <QByteArray>

namespace plumora {

struct CompanionDisplayManifest
{
    QString defaultSkin;
    // 0.25 is the standard desktop size; zero or less also means standard.
    double scale = 0;
    CompanionVector2Manifest hitboxSize;
    CompanionVector2Manifest hitboxOffset;

    // What the desktop figure's size is multiplied by (1 for the standard size).
    double desktopSizeFactor() const { return scale > 0 ? 4 * scale : 1; }

    friend bool operator==(const CompanionDisplayManifest&, const CompanionDisplayManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionDisplayManifest;
        return std::tuple{record::field("defaultSkin", &M::defaultSkin), record::field("scale", &M::scale),
                          record::field("hitboxSize", &M::hitboxSize),
                          record::field("hitboxOffset", &M::hitboxOffset)};
    }
};

// Hint words turned into reaction intents elsewhere; kept in written order, repeats included.
struct CompanionBehaviorManifest
{
    std::vector<QString> idle;
    std::vector<QString> petting;
    std::vector<QString> proactive;

    friend bool operator==(const CompanionBehaviorManifest&, const CompanionBehaviorManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionBehaviorManifest;
        return std::tuple{record::field("idle", &M::idle), record::field("petting", &M::petting),
                          record::field("proactive", &M::proactive)};
    }
};

struct CompanionPackManifest
{
    QString id;
    QString displayName;
    QString version;
    std::vector<CompanionPlacement> placements;
    QString previewSymbolName;
    std::vector<QString> accessorySlots;
    CompanionPersonalityManifest personality;
    CompanionBehaviorManifest behaviors;
    std::optional<CompanionAuthoringMetadataManifest> authoring;
    std::optional<CompanionLegacyMetadataManifest> legacy;
    std::optional<CompanionRenderingManifest> rendering;
    std::optional<CompanionDisplayManifest> display;
    std::optional<CompanionAnimationSetManifest> animations;
    std::optional<CompanionMixingManifest> mixing;
    std::optional<CompanionExpressionManifest> expressions;
    std::optional<CompanionMouthManifest> mouth;
    std::optional<CompanionServiceManifest> service;
    std::optional<CompanionFramingManifest> framing;
    std::optional<CompanionNotchAnimationListManifest> notchAnimations;

    // The whole bytes of "manifest.json"; strict JSON whose top level is an object. Any failure
    // throws JsonDecodeError naming the member at fault, and nothing of the document survives.
    static CompanionPackManifest decode(const QByteArray& bytes);
    static CompanionPackManifest decode(const Json& document);
    Json encode() const;

    friend bool operator==(const CompanionPackManifest&, const CompanionPackManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionPackManifest;
        return std::tuple{record::field("id", &M::id),
                          record::field("displayName", &M::displayName),
                          record::field("version", &M::version),
                          record::field("placements", &M::placements),
                          record::field("previewSymbolName", &M::previewSymbolName),
                          record::field("accessorySlots", &M::accessorySlots),
                          record::field("personality", &M::personality),
                          record::field("behaviors", &M::behaviors),
                          record::field("authoring", &M::authoring),
                          record::field("legacy", &M::legacy),
                          record::field("rendering", &M::rendering),
                          record::field("display", &M::display),
                          record::field("animations", &M::animations),
                          record::field("mixing", &M::mixing),
                          record::field("expressions", &M::expressions),
                          record::field("mouth", &M::mouth),
                          record::field("service", &M::service),
                          record::field("framing", &M::framing),
                          record::field("notchAnimations", &M::notchAnimations)};
    }
};

PLUMORA_JSON_RECORD_EXTERN(CompanionPackManifest);

} // namespace plumora

// The coding of these records is compiled once, in the pack manifest's source file.
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionDisplayManifest);
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionBehaviorManifest);
