#pragma once

#include "PlumoraApp/DesignSystem/PanelDragPointer.h"
#include "PlumoraApp/Menu/MenuHeaderModel.h"
#include "PlumoraApp/Menu/MenuReleaseNotesModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuScaffoldModel.h"
#include "PlumoraApp/Menu/ReleaseNotesAnnouncement.h"
#include "PlumoraApp/Settings/SettingsMenuRelay.h"
#include "PlumoraApp/Social/Community/CommunityChatRelays.h"

#include <memory>

namespace plumora {

class AccessModel;
struct AppCommonParts;
struct AppModelEnvironment;
class AppSettingsController;
class AppSettingsModel;
class AppStatusModel;
class CommunityChatController;
class CommunityChatStateModel;
class CompanionParts;
class CompanionSceneModel;
class CompanionSpeechController;
class CompanionSpeechStateModel;
class DesktopChatModel;
class NookPresentationModel;
class RemoteFeatureFlagOverrides;
class SettingsParts;
class ShopStateModel;
class SocialParts;
class SpeechParts;

// The menu panel: routing, the scaffold, release notes and the header.
class MenuParts
{
public:
    // The parts of the subsystems below this one that its parts are built from.
    struct Needs
    {
        static Needs from(const AppCommonParts& common, SettingsParts& settingsParts,
                          SocialParts& socialParts, CompanionParts& companionParts, SpeechParts& speechParts);
        const AppModelEnvironment& env;
        AccessModel& access;
        NookPresentationModel& nook;
        ShopStateModel& shop;
        AppSettingsModel& settings;
        // The settings operations' menu, joined to the menu while this lives.
        SettingsMenuRelay& settingsMenu;
        // Reads launch at login again when the menu asks.
        AppSettingsController& settingsController;
        RemoteFeatureFlagOverrides& remoteFeatureFlags;
        AppStatusModel& status;
        CommunityChatStateModel& communityChat;
        CommunityChatController& communityChatController;
        CompanionSceneModel& companionScene;
        DesktopChatModel& desktopChat;
        CompanionSpeechStateModel& companionSpeech;
        const CompanionSpeechController& speechController;
    };

    explicit MenuParts(const Needs& needs);
    ~MenuParts();

    MenuParts(const MenuParts&) = delete;
    MenuParts& operator=(const MenuParts&) = delete;

    // What the compositions built after the menu answer for it; they join these.
    std::unique_ptr<MenuRoutingRelays> relays;
    std::unique_ptr<MenuRoutingModel> menu;
    std::unique_ptr<MenuScaffoldModel> menuScaffold;
    std::unique_ptr<MenuReleaseNotesModel> menuReleaseNotes;
    std::unique_ptr<ReleaseNotesAnnouncement> releaseNotesAnnouncement;
    // Qt's cursor, where the header card's drag reads the pointer.
    std::unique_ptr<QtCursorPanelDragPointer> panelDragPointer;
    std::unique_ptr<MenuHeaderModel> menuHeader;
    std::unique_ptr<SettingsMenuRelay::Joined> settingsMenuJoined;
    // The community chat page lies over the menu's tabs while the menu lives.
    std::unique_ptr<CommunityChatPageRelay::Joined> communityChatPageJoined;

private:
    Needs m_needs;
};

} // namespace plumora
