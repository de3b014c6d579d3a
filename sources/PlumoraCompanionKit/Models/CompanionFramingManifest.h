#pragma once

// Tuning of the notch presentation: framing overrides and animation pools per presence state.

#include "PlumoraCompanionKit/Models/CompanionVector2Manifest.h"

namespace plumora {

// "default" selects the notch presentation's standard motion (the case is spelt default_, as
// default is a keyword). All values compare equal.
enum class CompanionNotchMotionProfileManifest { default_ };
PLUMORA_JSON_TEXT_ENUM(CompanionNotchMotionProfileManifest,
                       {CompanionNotchMotionProfileManifest::default_, "default"})

// Each present member replaces the presentation's own value for the pack.
struct CompanionNotchFramingManifest
{
    std::optional<CompanionVector2Manifest> figureSize; // points
    std::optional<double> verticalOffset;               // points, positive moves down
    std::optional<double> peekRevealHeightScale;
    std::optional<double> speakingRevealHeightScale;
    std::optional<double> maskWidthScale;
    std::optional<double> hiddenDropScale;
    std::optional<double> notchAnimationTimeScale;
    std::optional<CompanionNotchMotionProfileManifest> motionProfile;

    friend bool operator==(const CompanionNotchFramingManifest&,
                           const CompanionNotchFramingManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionNotchFramingManifest;
        return std::tuple{record::field("figureSize", &M::figureSize),
                          record::field("verticalOffset", &M::verticalOffset),
                          record::field("peekRevealHeightScale", &M::peekRevealHeightScale),
                          record::field("speakingRevealHeightScale", &M::speakingRevealHeightScale),
                          record::field("maskWidthScale", &M::maskWidthScale),
                          record::field("hiddenDropScale", &M::hiddenDropScale),
                          record::field("notchAnimationTimeScale", &M::notchAnimationTimeScale),
                          record::field("motionProfile", &M::motionProfile)};
    }
};

// Carried, compared and written back; nothing gives them a meaning yet.
struct CompanionDesktopAnchorFramingManifest
{
    std::optional<double> actionHeightFactor;
    std::optional<double> actionYOffset;
    std::optional<double> presenceHeightFactor;
    std::optional<double> presenceYOffset;

    friend bool operator==(const CompanionDesktopAnchorFramingManifest&,
                           const CompanionDesktopAnchorFramingManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionDesktopAnchorFramingManifest;
        return std::tuple{record::field("actionHeightFactor", &M::actionHeightFactor),
                          record::field("actionYOffset", &M::actionYOffset),
                          record::field("presenceHeightFactor", &M::presenceHeightFactor),
                          record::field("presenceYOffset", &M::presenceYOffset)};
    }
};

struct CompanionFramingManifest
{
    std::optional<CompanionNotchFramingManifest> notch;
    std::optional<CompanionDesktopAnchorFramingManifest> desktopAnchor;

    friend bool operator==(const CompanionFramingManifest&, const CompanionFramingManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionFramingManifest;
        return std::tuple{record::field("notch", &M::notch),
                          record::field("desktopAnchor", &M::desktopAnchor)};
    }
};

// Pools of animation names for the notch. An absent list differs from an empty one.
struct CompanionNotchAnimationListManifest
{
    std::optional<std::vector<QString>> resting;
    std::optional<std::vector<QString>> crown;
    std::optional<std::vector<QString>> peek;
    std::optional<std::vector<QString>> speaking;

    friend bool operator==(const CompanionNotchAnimationListManifest&,
                           const CompanionNotchAnimationListManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionNotchAnimationListManifest;
        return std::tuple{record::field("resting", &M::resting), record::field("crown", &M::crown),
                          record::field("peek", &M::peek), record::field("speaking", &M::speaking)};
    }
};

} // namespace plumora

// The coding of these records is compiled once, in the pack manifest's source file.
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionNotchFramingManifest);
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionDesktopAnchorFramingManifest);
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionFramingManifest);
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionNotchAnimationListManifest);
