#pragma once

#include "PlumoraApp/Nook/NookActivityBeatRunner.h"
#include "PlumoraApp/Nook/NookActivityBeats.h"
#include "PlumoraApp/Nook/NookCompanionAnimationModel.h"
#include "PlumoraApp/Nook/NookCustomizationActions.h"
#include "PlumoraApp/Nook/NookCustomizationStore.h"
#include "PlumoraApp/Nook/NookInventoryTabModel.h"
#include "PlumoraApp/Nook/NookOverlayModel.h"
#include "PlumoraApp/Nook/NookRoomModel.h"

#include <memory>

namespace plumora {

class AccessModel;
struct AppCommonParts;
struct AppModelEnvironment;
class AppSettingsModel;
class AppStatusModel;
class CompanionAnimationResolution;
class CompanionNotchActivities;
class CompanionParts;
class CompanionSceneModel;
class DesktopChatModel;
class NookPresentationModel;
class NookRegistrationGate;
class ProgressionModel;
class ProgressionParts;
class UserStateModel;

// The nook: every user's rooms and the operations that furnish them.
class NookParts
{
public:
    struct Needs
    {
        static Needs from(const AppCommonParts& common, CompanionParts& companionParts,
                          ProgressionParts& progressionParts, NookRegistrationGate& registrationGate);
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
        // The companion as the room shows it: its pack, scenes and playback, its animation
        // catalog and its notch activities.
        const CompanionSceneModel& companionScene;
        const CompanionAnimationResolution& animationResolution;
        CompanionNotchActivities& notchActivities;
    };

    explicit NookParts(const Needs& needs);
    ~NookParts();

    NookParts(const NookParts&) = delete;
    NookParts& operator=(const NookParts&) = delete;

    std::unique_ptr<NookCustomizationStore> store;
    std::unique_ptr<NookCustomizationActions> actions;
    // The active room for the views, and the nook under the notch.
    std::unique_ptr<NookRoomModel> room;
    // The beats that play in the room, and the companion's clip there (which follows the
    // runner's views, so it comes after it).
    std::unique_ptr<NookActivityBeats> beats;
    std::unique_ptr<NookActivityBeatRunner> beatRunner;
    std::unique_ptr<NookCompanionAnimationModel> companionAnimation;
    std::unique_ptr<NookOverlayModel> overlay;
    // The inventory's nooks tab and its furniture editor.
    std::unique_ptr<NookInventoryTabModel> inventoryTab;
};

} // namespace plumora
