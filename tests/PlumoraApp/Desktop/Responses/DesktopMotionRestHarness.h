#pragma once

// The motion and rest parts over the desktop parts' harness: the real response, landing, pickup,
// flight and rest parts on the virtual clock, joined as the composition joins them, and the
// generated test packs with their skeletal scenes.

#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Desktop/DesktopPartsHarness.h"

#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionAnimationServices.h"
#include "PlumoraApp/Companion/CompanionNotchActivities.h"
#include "PlumoraApp/Desktop/Responses/CompanionRestController.h"
#include "PlumoraApp/Desktop/Responses/DesktopLandingController.h"
#include "PlumoraApp/Desktop/Responses/DesktopPickupHold.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Responses/DesktopThrowFlight.h"
#include "PlumoraPlatformKit/Accessibility/SimAccessibilitySettings.h"
#include "PlumoraPlatformKit/Screens/SimScreenProvider.h"

namespace plumora::testing {

// Records the thoughts the parts would speak.
class RecordedThoughts final : public DesktopThoughtSpeaker
{
public:
    QCoro::Task<> speakDesktopThoughtIfAvailable(QString line, std::uint64_t, std::optional<QString>,
                                                 bool) override
    {
        spokenThoughts << line;
        co_return;
    }

    QStringList spokenThoughts;
};

class MotionRestTest : public DesktopPartsTest
{
public:
    MotionRestTest()
    {
        QObject::connect(&scene, &CompanionSceneModel::companionPlaybackChanged, [this] {
            if (scene.companionAnimationName())
                played << *scene.companionAnimationName();
        });
    }

    SeededRandomSource random{11};
    CompanionAnimationResolution resolution{{.scene = scene, .playback = playback, .random = random}};
    CompanionAnimationNeighbours animationNeighbours;
    CompanionAnimationServices animation{scene,  playback, resolution,         clock,
                                         random, chat,     animationNeighbours};
    CompanionNotchActivities notch{animation};
    RecordedThoughts thoughts;
    DesktopResponseController responses{{stage, scene, chat, playback, status, fakes.animationChoice,
                                         fakes.locomotion, thoughts, fakes.autonomy, fakes.conditions}};
    SimScreenProvider screens;
    DesktopThrowFlight flight{{stage, scene, playback, random, &screens, nullptr}};
    CompanionRestController rest{{stage, scene, chat, playback, resolution, responses, status, random,
                                  fakes.speech, fakes.locomotion, fakes.performances, notch, fakes.autonomy,
                                  autonomyRequests, fakes.contextMemory}};
    SimAccessibilitySettings accessibility;
    DesktopPickupHold pickup{{stage, scene, playback, resolution, rest, &accessibility}};
    DesktopLandingController landing{{stage, scene, chat, playback, responses, status, random,
                                      fakes.animationChoice, fakes.animationChoice, fakes.locomotion, pickup,
                                      flight, fakes.autonomy, autonomyRequests}};
    // Base clips in the order they were applied.
    QStringList played;
};

} // namespace plumora::testing
