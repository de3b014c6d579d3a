#pragma once

#include "PlumoraApp/Menu/Pages/Settings/SettingsPageModel.h"

#include <memory>

namespace plumora {

class AccountParts;
struct AppCommonParts;
class DesktopPlacementParts;
class DesktopStageParts;
class MenuParts;
class SettingsParts;
class SpeechParts;

// The settings tab's page: its model over the account, placement and settings parts, registered
// with the menu for the settings route.
class SettingsPageParts
{
public:
    // What the page reads, taken from the common parts and the compositions below.
    struct Needs : SettingsPageSources
    {
        static Needs from(const AppCommonParts& common, SettingsParts& settingsParts,
                          SpeechParts& speechParts, MenuParts& menuParts, AccountParts& accountParts,
                          DesktopStageParts& desktopStageParts, DesktopPlacementParts& desktopPlacementParts);
    };

    explicit SettingsPageParts(const SettingsPageSources& needs);
    ~SettingsPageParts();

    SettingsPageParts(const SettingsPageParts&) = delete;
    SettingsPageParts& operator=(const SettingsPageParts&) = delete;

    std::unique_ptr<SettingsPageModel> page;
};

} // namespace plumora
