#pragma once

// The companion's animation parts as the hub builds them, over the generated test packs with
// their real skeletal scenes, the virtual clock and doubles of the neighbours.

#include "CompanionAnimationFakes.h"
#include "CompanionTestPacks.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Chat/QuietDesktopChatNeighbours.h"
#include "PlumoraApp/Companion/CompanionAmbientMoments.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionConversationBeats.h"
#include "PlumoraApp/Companion/CompanionDesktopActivityQueries.h"
#include "PlumoraApp/Companion/CompanionLandingReactions.h"
#include "PlumoraApp/Companion/CompanionMixedOverlayBeats.h"
#include "PlumoraApp/Companion/CompanionNotchActivities.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionReactionPlaybacks.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Selection/CompanionSceneLoading.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "TestSupport/VirtualClockTest.h"

#include <gtest/gtest.h>

#include <ostream>

namespace plumora {

// Readable playbacks in failures: base, loop flag and queue, tracks, emote.
inline void PrintTo(const CompanionAnimationPlayback& playback, std::ostream* out)
{
    *out << "{" << playback.animationName.value_or(QStringLiteral("<none>")).toStdString()
         << (playback.loops ? " loops" : " once");
    for (const auto& queued : playback.queuedAnimations)
        *out << " then " << queued.animationName.toStdString();
    for (const auto& track : playback.overlayTracks)
        *out << " [" << track.trackIndex << ": "
             << track.animationName.value_or(QStringLiteral("<none>")).toStdString() << "]";
    *out << " \"" << playback.emote.toStdString() << "\"}";
}

inline void PrintTo(const NotchActivityPhase& phase, std::ostream* out)
{
    *out << "{phase " << int(phase.phase) << " kind "
         << (phase.kind ? rawValue(*phase.kind).toStdString() : "-") << " loop " << phase.loopIndex
         << " since " << phase.sinceVariant << "}";
}

} // namespace plumora

namespace plumora::testing {

class CompanionAnimationPartsTest : public VirtualClockTest
{
protected:
    CompanionAnimationPartsTest()
    {
        QObject::connect(&scene, &CompanionSceneModel::companionPlaybackChanged, [this] {
            if (const auto& current = scene.companionPlayback())
                applied.push_back(*current);
        });
    }

    // The pack as the model holds it after its scene loaded: selected, scene and catalog set.
    void loadWithScene(const CompanionPack& pack) { loadPackWithScene(scene, pack); }

    // The clip on track `index` of a playback; none when the track is missing.
    static std::optional<QString> trackClip(const NativeSpinePlayback& playback, int index)
    {
        for (const auto& track : playback.tracks)
            if (track.trackIndex == index)
                return track.animationName;
        return std::nullopt;
    }
    static std::optional<QString> trackClip(const CompanionAnimationPlayback& playback, int index)
    {
        if (index == 0)
            return playback.animationName;
        for (const auto& track : playback.overlayTracks)
            if (track.trackIndex == index)
                return track.animationName;
        return std::nullopt;
    }
    // The clip on track `index` of what the figure plays now.
    std::optional<QString> currentClip(int index) const
    {
        const auto& current = scene.companionPlayback();
        return current ? trackClip(*current, index) : std::nullopt;
    }
    static std::vector<int> trackIndexes(const CompanionAnimationPlayback& playback)
    {
        std::vector<int> indexes;
        for (const auto& track : playback.overlayTracks)
            indexes.push_back(track.trackIndex);
        return indexes;
    }

    QueuedRandomSource random{5};
    CompanionSceneModel scene{{.clock = clock, .eventAudio = nullptr}};
    CompanionPlaybackModel playback{{.scene = scene, .clock = clock, .random = random}};
    CompanionAnimationResolution resolution{{.scene = scene, .playback = playback, .random = random}};
    FakeDesktopFigure figure;
    FakeAutonomyContext autonomy;
    FakeSpeechActivity speech;
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    QuietDesktopChatModel chat{
        {.clock = clock, .defaults = *defaults, .companion = scene, .identity = nullptr}};
    FakeContextualMoments moments;
    CompanionAnimationNeighbours neighbours;
    // A test resets it to see the parts without a figure, as before the placement joins.
    std::optional<CompanionDesktopFigureRelay::Joined> figureJoined{std::in_place, neighbours.figure, figure};
    const CompanionAutonomyContextRelay::Joined autonomyJoined{neighbours.autonomy, autonomy};
    const CompanionSpeechActivityRelay::Joined speechJoined{neighbours.speech, speech};
    const CompanionContextualMomentsRelay::Joined momentsJoined{neighbours.moments, moments};
    CompanionAnimationServices services{scene, playback, resolution, clock, random, chat, neighbours};
    CompanionReactionPlaybacks reactions{services};
    CompanionLandingReactions landings{services, reactions};
    CompanionAmbientMoments ambient{services, reactions};
    CompanionNotchActivities notch{services};
    CompanionDesktopActivityQueries activities{services};
    CompanionMixedOverlayBeats mixedBeats{services};
    CompanionConversationBeats conversation{{.services = services, .activities = activities, .chat = chat}};
    // Every playback the figure was given, in order.
    std::vector<NativeSpinePlayback> applied;
};

} // namespace plumora::testing
