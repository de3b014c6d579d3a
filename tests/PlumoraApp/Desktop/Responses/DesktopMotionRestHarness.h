#pragma once

// The motion and rest parts over the desktop parts' harness: the real response, landing, pickup,
// flight and rest parts on the virtual clock, an orchestration that hands the flight and the
// rest to them, and the generated test packs with their skeletal scenes.

#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Desktop/DesktopPartsHarness.h"

#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Desktop/Responses/CompanionRestController.h"
#include "PlumoraApp/Desktop/Responses/DesktopLandingController.h"
#include "PlumoraApp/Desktop/Responses/DesktopPickupHold.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Responses/DesktopThrowFlight.h"
#include "PlumoraPlatformKit/Screens/SimScreenProvider.h"

namespace plumora::testing {

// Hands the calls the motion and rest parts own to them; the rest is not theirs and does nothing.
class MotionRestOrchestration final : public CompanionOrchestration
{
public:
    MotionRestOrchestration(DesktopThrowFlight& flight, DesktopPickupHold& pickup,
                            CompanionRestController& rest)
        : m_flight(flight), m_pickup(pickup), m_rest(rest)
    {
    }
    void disableContinuousSpeechListening() override {}
    void wakeFromQueuedReminder() override { m_rest.wakeFromQueuedReminder(); }
    void cancelDesktopSleepTransition() override { m_rest.cancelDesktopSleepTransition(); }
    CompanionAnimationPlayback scheduledRestPlayback() const override
    {
        return m_rest.scheduledRestPlayback();
    }
    std::optional<QString> pickupThrowLaunchAnimationName() const override
    {
        return m_pickup.pickupThrowLaunchAnimationName();
    }
    std::optional<QString> pickupThrowGlideAnimationName() const override { return glideName; }
    QCoro::Task<> speakDesktopThoughtIfAvailable(QString line, std::uint64_t, std::optional<QString>,
                                                 bool) override
    {
        spokenThoughts << line;
        co_return;
    }
    DesktopTravelPace preferredTravelPace(double, CompanionContextCategory) override
    {
        return DesktopTravelPace::walk;
    }
    QCoro::Task<DesktopFlightOutcome> flyDesktopFlight(TaskContext context, DesktopFlight flight) override
    {
        return m_flight.flyDesktopFlight(context, std::move(flight));
    }

    std::optional<QString> glideName;
    QStringList spokenThoughts;

private:
    DesktopThrowFlight& m_flight;
    DesktopPickupHold& m_pickup;
    CompanionRestController& m_rest;
};

class MotionRestTest : public DesktopPartsTest
{
public:
    MotionRestTest()
    {
        stage.neighbours().orchestration = &orchestration;
        QObject::connect(&scene, &CompanionSceneModel::companionPlaybackChanged, [this] {
            if (scene.companionAnimationName())
                played << *scene.companionAnimationName();
        });
    }

    SeededRandomSource random{11};
    CompanionAnimationResolution resolution{scene, playback, random};
    DesktopResponseController responses{
        {stage, scene, chat, playback, status, fakes.animationChoice, fakes.locomotion}};
    DesktopLandingController landing{
        {stage, scene, chat, playback, responses, status, random, fakes.animationChoice, fakes.locomotion}};
    DesktopPickupHold pickup{stage, scene, playback, resolution};
    SimScreenProvider screens;
    DesktopThrowFlight flight{stage, scene, playback, random, &screens, nullptr};
    CompanionRestController rest{{stage, scene, chat, playback, resolution, responses, status, random,
                                  fakes.speech, fakes.locomotion}};
    MotionRestOrchestration orchestration{flight, pickup, rest};
    // Base clips in the order they were applied.
    QStringList played;
};

} // namespace plumora::testing
