#pragma once

#include "PlumoraApp/Menu/Pages/Settings/SettingsPageModel.h"

#include <memory>

namespace plumora {

// The settings tab's page: its model over the account, placement and settings parts, registered
// with the menu for the settings route.
class SettingsPageParts
{
public:
    explicit SettingsPageParts(const SettingsPageSources& needs);
    ~SettingsPageParts();

    SettingsPageParts(const SettingsPageParts&) = delete;
    SettingsPageParts& operator=(const SettingsPageParts&) = delete;

    std::unique_ptr<SettingsPageModel> page;
};

} // namespace plumora
