#pragma once

#include "PlumoraApp/Nook/NookCustomizationActions.h"
#include "PlumoraApp/Nook/NookCustomizationStore.h"
#include "PlumoraApp/Nook/NookInventoryTabModel.h"
#include "PlumoraApp/Nook/NookOverlayModel.h"
#include "PlumoraApp/Nook/NookRoomModel.h"

#include <memory>

namespace plumora {

struct AppModelEnvironment;
class AccessModel;
class AppSettingsModel;
class AppStatusModel;
class DesktopChatModel;
class NookPresentationModel;
class NookRegistrationGate;
class ProgressionModel;
class UserStateModel;

// The nook: every user's rooms and the operations that furnish them.
class NookParts
{
public:
    struct Needs
    {
        const AppModelEnvironment& env;
        // Expansion, editing, hover and the selected furniture (the shared state).
        NookPresentationModel& presentation;
        UserStateModel& userState;
        AppSettingsModel& settings;
        AppStatusModel& status;
        AccessModel& access;
        DesktopChatModel& desktopChat;
        ProgressionModel& progression;
        NookRegistrationGate& registrationGate;
    };

    explicit NookParts(const Needs& needs);
    ~NookParts();

    NookParts(const NookParts&) = delete;
    NookParts& operator=(const NookParts&) = delete;

    std::unique_ptr<NookCustomizationStore> store;
    std::unique_ptr<NookCustomizationActions> actions;
    // The active room for the views, and the nook under the notch.
    std::unique_ptr<NookRoomModel> room;
    std::unique_ptr<NookOverlayModel> overlay;
    // The inventory's nooks tab and its furniture editor.
    std::unique_ptr<NookInventoryTabModel> inventoryTab;
};

} // namespace plumora
