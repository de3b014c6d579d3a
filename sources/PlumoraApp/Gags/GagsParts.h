#pragma once

#include "PlumoraApp/Gags/BrainrotMusicSession.h"
#include "PlumoraApp/Gags/DesktopGagSessions.h"
#include "PlumoraApp/Gags/DoomscrollSwarmLayerModel.h"
#include "PlumoraApp/Gags/DoomscrollSwarmSession.h"
#include "PlumoraApp/Gags/DoruAmbientEventScheduler.h"
#include "PlumoraApp/Gags/DoruArrivalSession.h"
#include "PlumoraApp/Gags/DoruCallSession.h"
#include "PlumoraApp/Gags/DoruEventsLayerModel.h"
#include "PlumoraApp/Gags/DoruGlitchSession.h"
#include "PlumoraApp/Gags/DoruJobChaseSession.h"
#include "PlumoraApp/Gags/DoruPeekSession.h"
#include "PlumoraApp/Gags/WindowVacuumSession.h"
#include "PlumoraApp/Rendering/Sound/OneShotPackAudioPlayer.h"

#include <memory>

namespace plumora {

struct AppCommonParts;
struct AppModelEnvironment;
class AppSettingsModel;
class AppStatusModel;
class CompanionAnimationResolution;
class CompanionConversationBeats;
class CompanionPackSelection;
class CompanionParts;
class CompanionPlaybackModel;
class CompanionSceneModel;
class DesktopChatModel;
class DesktopCompanionStageState;
class DesktopFigureSettling;
class DesktopGagBracket;
class DesktopLocomotionController;
class DesktopLocomotionParts;
class DesktopOverlayModel;
class DesktopPlacementParts;
class DesktopStageModel;
class DesktopStageParts;
class DesktopTravelPlanner;
class OverlayRootState;
class PackSoundBank;
class SpineEventAudioPlayer;

// The desktop gags of the meme companion: the phone call, the giant peek, the glitch, the job
// chase, the party music, the arrival fanfare, the doomscroll swarm and the window vacuum (which rides on the
// special events' clips), the gags together as the figure's holder and for cancel-all (which the gag
// bracket's signal starts), and the scheduler that fires them now and then from roaming.
class GagsParts
{
public:
    struct Needs
    {
        static Needs from(const AppCommonParts& common, CompanionParts& companionParts,
                          DesktopStageParts& desktopStageParts, DesktopPlacementParts& desktopPlacementParts,
                          DesktopLocomotionParts& desktopLocomotionParts);
        const AppModelEnvironment& env;
        SpineEventAudioPlayer* spineEventAudio;
        // The pack sounds the swarm plays; null without an audio output.
        PackSoundBank* eventSounds;
        const AppSettingsModel& settings;
        AppStatusModel& status;
        CompanionSceneModel& companionScene;
        CompanionPackSelection& companionSelection;
        CompanionPlaybackModel& companionPlayback;
        const CompanionAnimationResolution& animationResolution;
        DesktopChatModel& desktopChat;
        DesktopStageModel& desktopStage;
        DesktopCompanionStageState& desktopStageState;
        OverlayRootState& overlayRoot;
        DesktopFigureSettling& figureSettling;
        DesktopTravelPlanner& desktopTravel;
        DesktopGagBracket& desktopGags;
        DesktopLocomotionController& desktopLocomotion;
        const DesktopOverlayModel& desktopOverlay;
        // Whose base track the call on the line and the dance own.
        CompanionConversationBeats& conversationBeats;
    };

    explicit GagsParts(const Needs& needs);
    ~GagsParts();

    GagsParts(const GagsParts&) = delete;
    GagsParts& operator=(const GagsParts&) = delete;

    std::unique_ptr<DoruCallSession> doruCall;
    std::unique_ptr<DoruPeekSession> doruPeek;
    // What the gags' controls on the stage draw of the call and the peek.
    std::unique_ptr<DoruEventsLayerModel> doruEventsLayer;
    std::unique_ptr<DoruGlitchSession> doruGlitch;
    std::unique_ptr<DoruJobChaseSession> doruJobChase;
    std::unique_ptr<WindowVacuumSession> windowVacuum;
    std::unique_ptr<BrainrotMusicSession> brainrotMusic;
    std::unique_ptr<DoruArrivalSession> doruArrival;
    // Null without an audio output: the scuba run is then silent.
    std::unique_ptr<OneShotPackAudioPlayer> swarmScubaAudio;
    std::unique_ptr<DoomscrollSwarmSession> doomscrollSwarm;
    std::unique_ptr<DoomscrollSwarmLayerModel> doomscrollSwarmLayer;
    std::unique_ptr<DesktopGagSessions> sessions;
    std::unique_ptr<DoruAmbientEventScheduler> ambientEvents;
};

} // namespace plumora
