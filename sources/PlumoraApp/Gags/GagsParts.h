#pragma once

#include "PlumoraApp/Gags/DesktopGagSessions.h"
#include "PlumoraApp/Gags/DoruCallSession.h"
#include "PlumoraApp/Gags/DoruGlitchSession.h"
#include "PlumoraApp/Gags/WindowVacuumSession.h"

#include <memory>

namespace plumora {

struct AppModelEnvironment;
class AppSettingsModel;
class DesktopCompanionStageState;
class DesktopOverlayModel;
class CompanionPlaybackModel;
class CompanionSceneModel;
class DesktopChatModel;
class DesktopFigureSettling;
class DesktopGagBracket;
class DesktopLocomotionController;
class DesktopStageModel;
class DesktopTravelPlanner;
class SpineEventAudioPlayer;

// The desktop gags of the meme companion: the phone call, the glitch and the window vacuum (which
// rides on the special events' clips), and the gags together as
// the figure's holder and for cancel-all, which the gag bracket's signal starts.
class GagsParts
{
public:
    struct Needs
    {
        const AppModelEnvironment& env;
        SpineEventAudioPlayer* spineEventAudio;
        CompanionSceneModel& companionScene;
        CompanionPlaybackModel& companionPlayback;
        DesktopChatModel& desktopChat;
        DesktopStageModel& desktopStage;
        DesktopFigureSettling& figureSettling;
        DesktopTravelPlanner& desktopTravel;
        DesktopGagBracket& desktopGags;
        DesktopLocomotionController& desktopLocomotion;
        const AppSettingsModel& settings;
        DesktopCompanionStageState& desktopStageState;
        const DesktopOverlayModel& desktopOverlay;
    };

    explicit GagsParts(const Needs& needs);
    ~GagsParts();

    GagsParts(const GagsParts&) = delete;
    GagsParts& operator=(const GagsParts&) = delete;

    std::unique_ptr<DoruCallSession> doruCall;
    std::unique_ptr<DoruGlitchSession> doruGlitch;
    std::unique_ptr<WindowVacuumSession> windowVacuum;
    std::unique_ptr<DesktopGagSessions> sessions;
};

} // namespace plumora
