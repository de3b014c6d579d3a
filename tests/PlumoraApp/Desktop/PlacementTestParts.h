#pragma once

// The real parts a placement is built over, on a desktop parts fixture's stage, scene and
// playback. A test that drives one of them itself hands its own in through the overrides.

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Desktop/DesktopPartsHarness.h"
#include "PlumoraApp/Desktop/Placement/NotchPresenceControlRelay.h"
#include "PlumoraApp/Desktop/Placement/PlacementGiftDeliveriesRelay.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Responses/CompanionPresenceMoments.h"
#include "PlumoraApp/Desktop/Responses/DesktopLandingController.h"
#include "PlumoraApp/Desktop/Responses/DesktopMotionRestRelays.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Responses/TalkativenessModel.h"
#include "PlumoraApp/Nook/NookPresentationModel.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/Speech/CompanionSpeechNeighbourRelays.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"

namespace plumora::testing {

struct PlacementOverrides
{
    RandomSource* random = nullptr;
    CompanionAnimationResolution* resolution = nullptr;
    DesktopResponseController* responses = nullptr;
    DesktopLandingController* landing = nullptr;
    const TalkativenessModel* talkativeness = nullptr;
    const ScreenProvider* screens = nullptr;
};

class PlacementTestParts
{
public:
    // `settling` stops the figure for these parts and the placement built from them; the test's
    // recording fake unless given.
    explicit PlacementTestParts(DesktopPartsTest& test) : PlacementTestParts(test, test.fakes.locomotion) {}
    PlacementTestParts(DesktopPartsTest& test, DesktopSettling& settling) : m_test(test), m_settling(settling)
    {
    }

    PlacementModel::Parts parts(const PlacementOverrides& overrides = {})
    {
        return {.stage = m_test.stage,
                .scene = m_test.scene,
                .playback = m_test.playback,
                .status = m_test.status,
                .defaults = *m_test.defaults,
                .random = overrides.random ? *overrides.random : random,
                .resolution = overrides.resolution ? *overrides.resolution : resolution,
                .animation = animation,
                .landing = overrides.landing ? *overrides.landing : landing,
                .responses = overrides.responses ? *overrides.responses : responses,
                .talkativeness = overrides.talkativeness ? *overrides.talkativeness : talkativeness,
                .chat = chat,
                .nook = nook,
                .speech = speech,
                .speechControl = m_test.fakes.speech,
                .registration = m_test.fakes.registrationGate,
                .settling = m_settling,
                .settings = m_test.settings,
                .listening = m_test.fakes.performances,
                .rest = m_test.fakes.performances,
                .autonomyRequests = m_test.autonomyRequests,
                .notchPresence = notchPresence,
                .giftDeliveries = giftDeliveries,
                .screens = overrides.screens};
    }

private:
    DesktopPartsTest& m_test;
    DesktopSettling& m_settling;

public:
    SeededRandomSource random{5};
    // No delivery shows unless a test joins one.
    PlacementGiftDeliveriesRelay giftDeliveries;
    // No notch presence loop unless a test joins one: a move asks autonomy for the crown.
    NotchPresenceControlRelay notchPresence;
    DesktopChatModel& chat = m_test.chat;
    CompanionAnimationResolution resolution{
        {.scene = m_test.scene, .playback = m_test.playback, .random = random}};
    CompanionAnimationParts animation{{.scene = m_test.scene,
                                       .playback = m_test.playback,
                                       .resolution = resolution,
                                       .chat = chat,
                                       .clock = m_test.clock,
                                       .random = random,
                                       .diagnostics = nullptr},
                                      nullptr};
    DesktopResponseController responses{{m_test.stage, m_test.scene, m_test.chat, m_test.playback,
                                         m_test.status, m_test.fakes.animationChoice, m_settling,
                                         m_test.fakes.performances, m_test.fakes.autonomy,
                                         m_test.fakes.conditions}};
    DesktopLandingController landing{
        {m_test.stage, m_test.scene, m_test.chat, m_test.playback, responses, m_test.status, random,
         m_test.fakes.animationChoice, m_test.fakes.animationChoice, m_settling, m_test.fakes.performances,
         m_test.fakes.performances, m_test.fakes.autonomy, m_test.autonomyRequests}};
    TalkativenessModel talkativeness{{m_test.stage, m_test.scene, m_test.chat, responses, m_test.status,
                                      *m_test.defaults, m_test.fakes.speech, m_test.fakes.registrationGate,
                                      m_test.fakes.wordOfDayLanguage}};
    // The moments a paused walk shows, for the locomotion built beside the placement; no rest
    // interrupts them.
    CompanionRestInterruptionRelay restInterruption;
    CompanionPresenceMoments presenceMoments{
        {m_test.stage, m_test.scene, chat, resolution, animation, responses, random,
         m_test.fakes.registrationGate, m_test.fakes.autonomy, m_test.fakes.contextMemory, restInterruption}};
    NookPresentationModel nook{{.clock = m_test.clock, .overlay = m_test.overlayRelay}};
    CompanionSpeechStateModel speechState;
    // Nothing joins: the speech part gets the answers of a desktop without its neighbours.
    CompanionSpeechPlacementRelay speechPlacement;
    CompanionThoughtSpeechGenerationRelay thoughtGeneration;
    CompanionSpeechAutonomyRelay speechAutonomy;
    CompanionSpeechController speech{CompanionSpeechParts{.clock = m_test.clock,
                                                          .scene = m_test.scene,
                                                          .playback = m_test.playback,
                                                          .resolution = resolution,
                                                          .animation = animation,
                                                          .state = speechState,
                                                          .settings = m_test.settings,
                                                          .chat = chat,
                                                          .placement = speechPlacement,
                                                          .thoughts = thoughtGeneration,
                                                          .autonomy = speechAutonomy}};
};

} // namespace plumora::testing
