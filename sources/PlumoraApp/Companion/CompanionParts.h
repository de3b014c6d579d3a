#pragma once

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Chat/DesktopChatModelRelays.h"
#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionPreviewImageRefresh.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"

#include <memory>

namespace plumora {

class AccessModel;
struct AppFoundationParts;
struct AppModelEnvironment;
class ChatParts;
class CompanionIdentityStore;
class CompanionStatsModel;
class SettingsParts;
class SpineEventAudioPlayer;
class UserStateModel;

// The companion: packs and their selection, the scene, playback, animation semantics and parts,
// and the desktop chat that speaks for it.
class CompanionParts
{
public:
    // The parts of the subsystems below this one that its parts are built from.
    struct Needs
    {
        static Needs from(const AppFoundationParts& foundation, SettingsParts& settingsParts,
                          ChatParts& chatParts);
        const AppModelEnvironment& env;
        AccessModel& access;
        SpineEventAudioPlayer* spineEventAudio;
        UserStateModel& userState;
        CompanionStatsModel& companionStats;
        CompanionIdentityStore& companionIdentity;
    };

    explicit CompanionParts(const Needs& needs);
    ~CompanionParts();

    CompanionParts(const CompanionParts&) = delete;
    CompanionParts& operator=(const CompanionParts&) = delete;

    std::unique_ptr<CompanionSceneModel> companionScene;
    std::unique_ptr<CompanionPlaybackModel> companionPlayback;
    // The chat's neighbours built over it: the speech joins the notch and speech input, the chat
    // turn its tool line, and this composition the conversation beat.
    std::unique_ptr<DesktopChatModelNeighbours> desktopChatNeighbours;
    std::unique_ptr<DesktopChatModel> desktopChat;
    std::unique_ptr<CompanionPackSelection> companionSelection;
    std::unique_ptr<CompanionAnimationResolution> animationResolution;
    std::unique_ptr<CompanionAnimationParts> animationParts;
    std::unique_ptr<DesktopChatConversationBeatRelay::Joined> desktopChatBeatJoined;
    std::unique_ptr<CompanionPreviewImageRefresh> companionPreview;

private:
    Needs m_needs;
};

} // namespace plumora
