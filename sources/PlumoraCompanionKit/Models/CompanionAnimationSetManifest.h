#pragma once

#include "PlumoraCompanionKit/Models/CompanionAccessoryReactionManifest.h"
#include "PlumoraCompanionKit/Models/CompanionAnimationVariants.h"
#include "PlumoraCompanionKit/Models/CompanionOverlayManifest.h"
#include "PlumoraCompanionKit/Models/CompanionSocialAnimationManifest.h"
#include "PlumoraCompanionKit/Models/CompanionWeightedAnimationManifest.h"

namespace plumora {

// The manifest's "animations": the clips for every situation the companion can be in.
struct CompanionAnimationSetManifest
{
    std::vector<CompanionIdleVariantManifest> idle;
    CompanionMovementAnimationsManifest movement;
    std::vector<CompanionSingleAnimationVariantManifest> turn;
    std::vector<CompanionThreePhaseAnimationVariantManifest> sit;
    std::vector<CompanionJumpVariantManifest> jump;
    std::vector<CompanionPickupVariantManifest> pickup;
    std::vector<CompanionAnimationOverlayManifest> overlays;
    // Crossfade in seconds when an overlay track changes animation.
    std::optional<double> overlayMix;
    std::optional<CompanionConversationOverlayManifest> conversationOverlays;
    std::optional<CompanionSocialAnimationManifest> social;
    std::optional<std::vector<CompanionWeightedAnimationManifest>> specialEvents;
    std::optional<std::vector<CompanionWeightedAnimationManifest>> swarmIntros;
    std::optional<CompanionAccessoryReactionAnimationsManifest> accessoryReactions;

    // Every animation name the section refers to, except the accessory reaction clips and the
    // conversation states' base candidates. Computed on each call.
    QSet<QString> referencedAnimationNames() const;

    friend bool operator==(const CompanionAnimationSetManifest&,
                           const CompanionAnimationSetManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionAnimationSetManifest;
        return std::tuple{record::field("idle", &M::idle),
                          record::field("movement", &M::movement),
                          record::field("turn", &M::turn),
                          record::field("sit", &M::sit),
                          record::field("jump", &M::jump),
                          record::field("pickup", &M::pickup),
                          record::field("overlays", &M::overlays),
                          record::field("overlayMix", &M::overlayMix),
                          record::field("conversationOverlays", &M::conversationOverlays),
                          record::field("social", &M::social),
                          record::field("specialEvents", &M::specialEvents),
                          record::field("swarmIntros", &M::swarmIntros),
                          record::field("accessoryReactions", &M::accessoryReactions)};
    }
};

} // namespace plumora

// The coding of these records is compiled once, in the pack manifest's source file.
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionAnimationSetManifest);
