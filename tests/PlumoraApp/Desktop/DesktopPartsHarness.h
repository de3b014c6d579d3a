#pragma once

// The real parts the desktop parts work with (settings, status line, companion scene and
// playback, the stage) on a virtual clock, with every neighbour a recording fake.

#include "PlumoraApp/Desktop/DesktopNeighbourFakes.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Chat/QuietDesktopChatNeighbours.h"
#include "PlumoraApp/Companion/CompanionManifestPack.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomyRequests.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Rendering/Clock/RenderClock.h"
#include "PlumoraApp/Rendering/Clock/RenderClockTestStage.h"
#include "PlumoraApp/Rendering/Clock/RenderFrameSource.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/ShellHosts/OverlayHostRelay.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "TestSupport/VirtualClockTest.h"

#include <memory>
#include <optional>

namespace plumora::testing {

// A pack of the required manifest members named `displayName`, with `extra` merged over them.
inline CompanionPack desktopTestPack(const QString& id, const QString& displayName,
                                     const Json& extra = Json::object())
{
    Json named = {{"displayName", displayName.toStdString()}};
    named.update(extra);
    return manifestPack(id, named);
}

// An "animations" member with the required sections empty, `sections` merged over them.
inline Json desktopTestAnimations(const Json& sections)
{
    Json animations = {
        {"idle", Json::array()},
        {"movement", {{"walk", Json::array()}, {"run", Json::array()}, {"trot", Json::array()}}},
        {"turn", Json::array()},
        {"sit", Json::array()},
        {"jump", Json::array()},
        {"pickup", Json::array()},
        {"overlays", Json::array()}};
    animations.update(sections);
    return Json{{"animations", animations}};
}

// Members are public so a table's arrange step can reach them.
class DesktopPartsTest : public VirtualClockTest
{
public:
    using VirtualClockTest::advanceSeconds;
    using VirtualClockTest::clock;

    // What the parts tell autonomy reaches the fake, as autonomy's composition connects it.
    DesktopPartsTest()
    {
        FakeAutonomy& autonomy = fakes.autonomy;
        QObject::connect(&autonomyRequests, &DesktopAutonomyRequests::userHotspotProgressSet,
                         [&autonomy](double progress) { autonomy.setUserHotspotProgress(progress); });
        QObject::connect(&autonomyRequests, &DesktopAutonomyRequests::desktopSleepCommentaryCycleRequested,
                         [&autonomy] { autonomy.applyDesktopSleepCommentaryCycle(); });
        QObject::connect(&autonomyRequests, &DesktopAutonomyRequests::notchSleepPresenceRequested,
                         [&autonomy](bool syncPlayback) { autonomy.applyNotchSleepPresence(syncPlayback); });
        QObject::connect(&autonomyRequests, &DesktopAutonomyRequests::notchPresenceCrownRequested,
                         [&autonomy] { autonomy.showNotchPresenceCrown(); });
        QObject::connect(&autonomyRequests, &DesktopAutonomyRequests::walkablePlatformsRefreshRequested,
                         [&autonomy] { autonomy.refreshWalkablePlatforms(); });
    }

    // Another overlay answers the stage's parts from now on.
    void joinOverlay(OverlayHost& overlay)
    {
        overlayJoined.reset();
        overlayJoined.emplace(overlayRelay, overlay);
    }

    void selectPack(const CompanionPack& pack)
    {
        scene.setSelectedPack(pack);
        scene.updateState([&pack](CompanionRuntimeState& state) { state.selectedPackID = pack.id(); });
    }
    void placeIn(CompanionPlacement placement)
    {
        scene.updateState([placement](CompanionRuntimeState& state) { state.activePlacement = placement; });
    }
    void setQuests(PlumoraFeatureAvailability availability)
    {
        auto flags = settings.featureFlags();
        flags.quests = availability;
        settings.setFeatureFlags(flags);
    }
    QDateTime secondsFromNow(double value) const { return clock.now().addMSecs(qint64(value * 1000)); }

    DesktopNeighbourFakes fakes;
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    AppSettingsModel settings{{.defaults = *defaults}};
    AppStatusModel status{nullptr};
    CompanionSceneModel scene{{.clock = clock, .eventAudio = nullptr}};
    // Names the companion (the pack's name) and holds the composer the desktop parts close.
    QuietDesktopChatModel chat{
        {.clock = clock, .defaults = *defaults, .companion = scene, .identity = nullptr}};
    SeededRandomSource playbackRandom{7};
    CompanionPlaybackModel playback{{.scene = scene, .clock = clock, .random = playbackRandom}};
    OverlayHostRelay overlayRelay;
    // The shell's overlay, a fake; reset, the parts run as in a model without a shell.
    std::optional<OverlayHostRelay::Joined> overlayJoined{std::in_place, overlayRelay, fakes.overlay};
    DesktopStageModel stage{
        {.clock = clock, .overlay = overlayRelay, .settings = &settings, .access = &fakes.access}};
    // What the parts tell autonomy (the fake's recording methods answer).
    DesktopAutonomyRequests autonomyRequests;
    // The stage's frame clock, never started unless a test starts it.
    RenderClockTestStage renderStage;
    RenderClock renderClock{{.clock = clock, .stage = renderStage}};
};

} // namespace plumora::testing
