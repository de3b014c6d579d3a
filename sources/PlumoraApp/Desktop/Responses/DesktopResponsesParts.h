#pragma once

#include "PlumoraApp/Companion/CompanionAnimationRelays.h"
#include "PlumoraApp/Desktop/Responses/CompanionPresenceMoments.h"
#include "PlumoraApp/Desktop/Responses/CompanionRestController.h"
#include "PlumoraApp/Desktop/Responses/DesktopLandingController.h"
#include "PlumoraApp/Desktop/Responses/DesktopLiveTimeline.h"
#include "PlumoraApp/Desktop/Responses/DesktopMotionRestRelays.h"
#include "PlumoraApp/Desktop/Responses/DesktopPickupHold.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Responses/DesktopThrowFlight.h"
#include "PlumoraApp/Desktop/Responses/DesktopTravelChooser.h"
#include "PlumoraApp/Desktop/Responses/TalkativenessModel.h"
#include "PlumoraApp/Desktop/Responses/WordOfDayLanguageSourceRelay.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageLiveActivityRelay.h"
#include "PlumoraApp/Speech/CompanionSpeechNeighbourRelays.h"

#include <memory>

namespace plumora {

class DesktopPresentationConditions;
class DesktopAutonomyRequests;
class DesktopAutonomy;
class DesktopContextMemory;
struct AppModelEnvironment;
class AppStatusModel;
class CompanionAnimationParts;
class CompanionAnimationResolution;
class CompanionConversationComposite;
class CompanionPlaybackModel;
class CompanionSceneModel;
class CompanionSpeechController;
class DesktopFigureSettling;
class DesktopStageModel;
class DesktopStageRenderClock;
class DesktopTravelPlanner;
class SettingsAccessGate;
class SpeechCaptureSession;

// The desktop's responses: landings, talkativeness, pickup and throw, rest, travel choice,
// presence moments and the live timeline.
class DesktopResponsesParts
{
public:
    // The parts of the subsystems below this one that its parts are built from.
    struct Needs
    {
        const AppModelEnvironment& env;
        AppStatusModel& status;
        DesktopChatModel& desktopChat;
        CompanionAnimationParts& animationParts;
        CompanionAnimationResolution& animationResolution;
        CompanionPlaybackModel& companionPlayback;
        CompanionSceneModel& companionScene;
        DesktopStageModel& desktopStage;
        // What the responses ask and tell autonomy, built over them, and the presentation
        // conditions of its context monitor.
        DesktopAutonomy& autonomy;
        DesktopAutonomyRequests& autonomyRequests;
        const DesktopPresentationConditions& presentationConditions;
        // The context monitor's memory, which the presence and wake lines draw on.
        const DesktopContextMemory& contextMemory;
        DesktopFigureSettling& figureSettling;
        DesktopTravelPlanner& desktopTravel;
        DesktopStageRenderClock& stageRenderClock;
        // The render clock's live activity: the live timeline answers it for its lifetime.
        DesktopStageLiveActivityRelay& stageLiveActivity;
        CompanionConversationComposite& conversationComposite;
        CompanionSpeechController& speechController;
        // The speech part's view of the thought requests: the responses answer it for their lifetime.
        CompanionThoughtSpeechGenerationRelay& thoughtGeneration;
        SpeechCaptureSession& speechCapture;
        // The sign-in sheet of the account.
        SettingsAccessGate& registration;
    };

    explicit DesktopResponsesParts(const Needs& needs);
    ~DesktopResponsesParts();

    DesktopResponsesParts(const DesktopResponsesParts&) = delete;
    DesktopResponsesParts& operator=(const DesktopResponsesParts&) = delete;

    // The walk part and the placement, built after these parts and from them, as the travel
    // chooser and the presence moments hold them; their compositions join them.
    std::unique_ptr<DesktopTravelFactsRelay> travelFacts;
    std::unique_ptr<CompanionRestInterruptionRelay> restInterruption;
    // The quests' language store, above these parts, as the talkativeness holds it.
    std::unique_ptr<WordOfDayLanguageSourceRelay> wordOfDayLanguage;
    std::unique_ptr<DesktopResponseController> desktopResponses;
    std::unique_ptr<DesktopLandingController> desktopLanding;
    std::unique_ptr<TalkativenessModel> talkativeness;
    std::unique_ptr<DesktopPickupHold> desktopPickupHold;
    std::unique_ptr<DesktopThrowFlight> desktopThrowFlight;
    std::unique_ptr<CompanionRestController> companionRest;
    std::unique_ptr<DesktopTravelChooser> desktopTravelChooser;
    std::unique_ptr<CompanionPresenceMoments> presenceMoments;
    std::unique_ptr<DesktopLiveTimeline> desktopLiveTimeline;
    std::unique_ptr<DesktopStageLiveActivityRelay::Joined> liveActivityJoined;
    std::unique_ptr<CompanionThoughtSpeechGenerationRelay::Joined> thoughtGenerationJoined;
    std::unique_ptr<CompanionContextualMomentsRelay::Joined> animationMomentsJoined;

private:
    Needs m_needs;
};

} // namespace plumora
