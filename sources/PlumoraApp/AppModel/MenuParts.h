#pragma once

#include "PlumoraApp/AppModel/AppSettingsBridges.h"
#include "PlumoraApp/Menu/MenuHeaderModel.h"
#include "PlumoraApp/Menu/MenuReleaseNotesModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuScaffoldModel.h"

#include <memory>

namespace plumora {

struct AppModelEnvironment;
class AppStateParts;
class SettingsParts;
class SocialParts;

class MenuParts
{
public:
    MenuParts(const AppModelEnvironment& env, AppStateParts& state, SettingsParts& settingsParts,
              SocialParts& socialParts);
    ~MenuParts();

    MenuParts(const MenuParts&) = delete;
    MenuParts& operator=(const MenuParts&) = delete;

    std::unique_ptr<MenuRoutingModel> menu;
    std::unique_ptr<MenuScaffoldModel> menuScaffold;
    std::unique_ptr<MenuReleaseNotesModel> menuReleaseNotes;
    std::unique_ptr<MenuHeaderModel> menuHeader;
    std::unique_ptr<SettingsMenuBridge> settingsMenu;
    std::unique_ptr<RemoteFeatureFlagsBridge> remoteFeatureFlagsBridge;

private:
    AppStateParts& m_state;
    SettingsParts& m_settingsParts;
    SocialParts& m_socialParts;
};

} // namespace plumora
