#pragma once

#include "PlumoraApp/AppModel/CompanionSessionBridge.h"
#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionPreviewImageRefresh.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"

#include <memory>

namespace plumora {

struct AppModelEnvironment;
class AppStateParts;
class MenuParts;
class SettingsParts;

class CompanionParts
{
public:
    CompanionParts(const AppModelEnvironment& env, AppStateParts& state, SettingsParts& settingsParts,
                   MenuParts& menuParts);
    ~CompanionParts();

    CompanionParts(const CompanionParts&) = delete;
    CompanionParts& operator=(const CompanionParts&) = delete;

    std::unique_ptr<CompanionSceneModel> companionScene;
    std::unique_ptr<CompanionPlaybackModel> companionPlayback;
    std::unique_ptr<CompanionPackSelection> companionSelection;
    std::unique_ptr<CompanionAnimationResolution> animationResolution;
    std::unique_ptr<CompanionAnimationParts> animationParts;
    std::unique_ptr<CompanionPreviewImageRefresh> companionPreview;
    std::unique_ptr<CompanionSessionBridge> companionSession;

private:
    AppStateParts& m_state;
    SettingsParts& m_settingsParts;
    MenuParts& m_menuParts;
};

} // namespace plumora
