#include "PlumoraApp/Desktop/Responses/PickupThrowGlide.h"

#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticChoice.h"

namespace plumora {

std::optional<QString> pickupThrowGlideAnimationName(const CompanionSceneModel& scene,
                                                     const CompanionAnimationResolution* resolution)
{
    const CompanionPack* pack = scene.selectedPack();
    if (pack && pack->animations() && !pack->animations()->pickup.empty()) {
        const QString& fall = pack->animations()->pickup.front().fall;
        const auto loaded = scene.companionScene();
        if (!fall.isEmpty() && loaded && loaded->containsAnimation(fall))
            return fall;
    }
    if (!resolution)
        return std::nullopt;
    return resolution->semanticAnimationName(
        {{CompanionAnimationSemanticRole::pickupFall}, {CompanionAnimationSemanticRole::jumpAirborne}},
        std::nullopt, CompanionAnimationSemanticRoleSet{});
}

} // namespace plumora
