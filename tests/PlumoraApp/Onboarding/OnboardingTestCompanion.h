#pragma once

#include "PlumoraApp/AppModel/AppModel.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Onboarding/OnboardingParts.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "TestSupport/EventLoopWait.h"

#include <QString>

namespace plumora::testing {

// Selects the build's pack `id` (the first start prefers Zuva, whose scene has the intro's poses;
// Mochi's has none) and waits until its scene stands loaded.
inline bool selectOnboardingTestCompanion(AppModel& model, const QString& id)
{
    const CompanionPack* pack = model.onboardingParts().session->packForOnboarding(id);
    if (!pack)
        return false;
    CompanionSceneModel& scene = *model.companionParts().companionScene;
    model.companionParts().companionSelection->setSelectedPack(*pack, std::nullopt, true);
    return waitUntil(
        [&] {
            return scene.selectedPack() && scene.selectedPack()->id() == id && scene.companionScene() &&
                   !scene.companionSceneLoadPending();
        },
        std::chrono::seconds(20));
}

} // namespace plumora::testing
