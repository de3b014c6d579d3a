#pragma once

// Tuning of the notch presentation: framing overrides and animation pools per presence state.

#include "PlumoraCompanionKit/Models/CompanionVector2Manifest.h"

namespace plumora {

// "default" selects the notch presentation's standard motion (the case is spelt default_, as
// default is a keyword). All values compare equal.
enum class CompanionNotchMotionProfileManifest { default_ };
PLUMORA_JSON_TEXT_ENUM(CompanionNotchMotionProfileManifest, {CompanionNotchMotionProfileManifest::default_, "default"})

// Each present member replaces the presentation's own value for the pack.
struct CompanionNotchFramingManifest
{
    std::optional<CompanionVector2Manifest> figureSize; // points
    std::optional<double> verticalOffset;                // points, positive moves down
    std::optional<double> peekRevealHeightScale;
    std::optional<double> speakingRevealHeightScale;
    std::optional<double> maskWidthScale;
    std::optional<double> hiddenDropScale;
    std::optional<double> notchAnimationTimeScale;
    std::optional<CompanionNotchMotionProfileManifest> motionProfile;

    friend bool operator==(const CompanionNotchFramingManifest&, const CompanionNotchFramingManifest&) = default;
    static constexpr auto manifestFields()
    {
        using M = CompanionNotchFramingManifest;
        return std::tuple{manifest::field("figureSize", &M::figureSize),
            manifest::field("verticalOffset", &M::verticalOffset),
            manifest::field("peekRevealHeightScale", &M::peekRevealHeightScale),
            manifest::field("speakingRevealHeightScale", &M::speakingRevealHeightScale),
            manifest::field("maskWidthScale", &M::maskWidthScale),
            manifest::field("hiddenDropScale", &M::hiddenDropScale),
            manifest::field("notchAnimationTimeScale", &M::notchAnimationTimeScale),
            manifest::field("motionProfile", &M::motionProfile)};
    }
};

// Carried, compared and written back; nothing gives them a meaning yet.
struct CompanionDesktopAnchorFramingManifest
{
    std::optional<double> actionHeightFactor;
    std::optional<double> actionYOffset;
    std::optional<double> presenceHeightFactor;
    std::optional<double> presenceYOffset;

    friend bool operator==(const CompanionDesktopAnchorFramingManifest&, const CompanionDesktopAnchorFramingManifest&) = default;
    static constexpr auto manifestFields()
    {
        using M = CompanionDesktopAnchorFramingManifest;
        return std::tuple{manifest::field("actionHeightFactor", &M::actionHeightFactor),
            manifest::field("actionYOffset", &M::actionYOffset),
            manifest::field("presenceHeightFactor", &M::presenceHeightFactor),
            manifest::field("presenceYOffset", &M::presenceYOffset)};
    }
};

struct CompanionFramingManifest
{
    std::optional<CompanionNotchFramingManifest> notch;
    std::optional<CompanionDesktopAnchorFramingManifest> desktopAnchor;

    friend bool operator==(const CompanionFramingManifest&, const CompanionFramingManifest&) = default;
    static constexpr auto manifestFields()
    {
        using M = CompanionFramingManifest;
        return std::tuple{manifest::field("notch", &M::notch), manifest::field("desktopAnchor", &M::desktopAnchor)};
    }
};

// Pools of animation names for the notch. An absent list differs from an empty one.
struct CompanionNotchAnimationListManifest
{
    std::optional<std::vector<QString>> resting;
    std::optional<std::vector<QString>> crown;
    std::optional<std::vector<QString>> peek;
    std::optional<std::vector<QString>> speaking;

    friend bool operator==(const CompanionNotchAnimationListManifest&, const CompanionNotchAnimationListManifest&) = default;
    static constexpr auto manifestFields()
    {
        using M = CompanionNotchAnimationListManifest;
        return std::tuple{manifest::field("resting", &M::resting), manifest::field("crown", &M::crown),
            manifest::field("peek", &M::peek), manifest::field("speaking", &M::speaking)};
    }
};

} // namespace plumora
