#pragma once

#include "PlumoraApp/Nook/NookCustomizationActions.h"
#include "PlumoraApp/Nook/NookCustomizationStore.h"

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
};

} // namespace plumora
