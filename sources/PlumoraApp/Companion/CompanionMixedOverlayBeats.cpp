#include "PlumoraApp/Companion/CompanionMixedOverlayBeats.h"

#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCompanionKit/Semantics/CompanionOverlayChoices.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticChoice.h"

namespace plumora {

namespace {

using Role = CompanionAnimationSemanticRole;

void sortByTrack(std::vector<NativeSpineTrackPlayback>& tracks)
{
    std::stable_sort(tracks.begin(), tracks.end(),
                     [](const auto& a, const auto& b) { return a.trackIndex < b.trackIndex; });
}

std::optional<QString> weightedAnimation(const std::vector<CompanionWeightedAnimationManifest>& entries,
                                         RandomSource& random)
{
    const auto chosen = weightedChoice(
        entries, [](const auto& e) { return e.weight; }, random);
    return chosen ? std::optional(chosen->animation) : std::nullopt;
}

} // namespace

CompanionMixedOverlayBeats::CompanionMixedOverlayBeats(CompanionAnimationServices services, QObject* parent)
    : QObject(parent), m_services(services)
{
}

bool CompanionMixedOverlayBeats::mayContinue(const TaskContext& context, std::uint64_t sequenceID) const
{
    return !context.isCancelled() &&
           m_services.neighbours.figure.canContinueAutonomousDesktopRoutine(sequenceID, false, false);
}

const CompanionAnimationOverlayManifest*
CompanionMixedOverlayBeats::mixedOverlayManifest(const CompanionAnimationSemanticRoleGroups& groups) const
{
    const auto* pack = m_services.selectedPack();
    if (!pack || !pack->animations() || pack->animations()->overlays.empty())
        return nullptr;
    const auto* overlay = m_services.resolution.preferredOverlayManifest(groups);
    if (!overlay || !m_services.sceneContains(overlay->baseAnimationName))
        return nullptr;
    if (overlay->track1Body.normal.empty() && overlay->track2Arms.normal.empty() &&
        overlay->track3SpecialEvent.normal.empty())
        return nullptr;
    return overlay;
}

const CompanionAnimationOverlayManifest* CompanionMixedOverlayBeats::seatedMixedOverlayManifest() const
{
    const CompanionAnimationSemanticRoleGroups sit{{Role::sit}};
    const auto* overlay = mixedOverlayManifest(sit);
    if (!overlay)
        return nullptr;
    const std::vector<QString> base{overlay->baseAnimationName};
    return m_services.resolution.semanticAnimationName(sit, base) ? overlay : nullptr;
}

std::vector<NativeSpineTrackPlayback>
CompanionMixedOverlayBeats::mixedOverlayHeldTracks(const CompanionAnimationOverlayManifest& overlay,
                                                   CompanionOverlayMood mood) const
{
    std::vector<NativeSpineTrackPlayback> tracks;
    if (auto body = weightedAnimation(CompanionOverlayChoices::overlayCandidates(overlay.track1Body, mood),
                                      m_services.random))
        tracks.push_back(NativeSpineTrackPlayback{1, body, true, 1.0f, {}});
    if (auto arms = weightedAnimation(CompanionOverlayChoices::overlayCandidates(overlay.track2Arms, mood),
                                      m_services.random))
        tracks.push_back(NativeSpineTrackPlayback{2, arms, true, 1.0f, {}});
    return tracks;
}

QCoro::Task<> CompanionMixedOverlayBeats::runMixedOverlayBeat(TaskContext context,
                                                              CompanionAnimationOverlayManifest overlay,
                                                              CompanionOverlayMood mood, QString emote,
                                                              std::uint64_t sequenceID, double maximumHold)
{
    auto& random = m_services.random;
    const auto& clock = m_services.clock;
    const auto split = CompanionOverlayChoices::mixedOverlaySplitBlink(
        CompanionOverlayChoices::overlayCandidates(overlay.track3SpecialEvent, mood), m_services.catalog());
    auto held = mixedOverlayHeldTracks(overlay, mood);
    sortByTrack(held);
    const auto pose = [&](std::vector<NativeSpineTrackPlayback> tracks) {
        m_services.apply(
            CompanionAnimationPlayback{overlay.baseAnimationName, true, {}, std::move(tracks), emote}, true);
    };
    pose(held);

    const Duration end =
        clock.monotonicNow() + seconds(std::min(maximumHold, m_services.uniformClosed(18, 34)));
    Duration track3Due = clock.monotonicNow();
    std::optional<QString> track3;
    std::optional<QString> lastTrack3;
    std::optional<QString> previousBlink;
    for (;;) {
        const Duration now = clock.monotonicNow();
        if (now >= end || !mayContinue(context, sequenceID))
            co_return;
        if (now >= track3Due) {
            if (random.chance(0.06)) {
                held = mixedOverlayHeldTracks(overlay, mood);
                sortByTrack(held);
            }
            track3 = CompanionOverlayChoices::mixedOverlayTrack3Choice(split.other, lastTrack3, random);
            if (track3)
                lastTrack3 = track3;
            track3Due = now + seconds(m_services.uniformClosed(5, 10));
        }
        const auto blink =
            CompanionOverlayChoices::mixedOverlayBlinkChoice(split.blink, previousBlink, random);
        previousBlink = blink;
        auto tracks = held;
        if (track3)
            tracks.push_back(NativeSpineTrackPlayback{3, track3, false, 1.0f, {}});
        if (blink)
            tracks.push_back(NativeSpineTrackPlayback{4, blink, false, 1.0f, {}});
        sortByTrack(tracks);
        pose(std::move(tracks));
        const Duration pause = std::min(seconds(m_services.uniformClosed(2.5, 4.5)),
                                        std::max(Duration::zero(), end - clock.monotonicNow()));
        // A cancelled pause ends early; the continuation check at the top then stops the beat.
        if (pause > Duration::zero())
            co_await context.sleepTolerant(pause);
    }
}

QCoro::Task<bool> CompanionMixedOverlayBeats::performDesktopMixedOverlayBeatIfEligible(
    TaskContext context, CompanionAnimationSemanticRoleGroups baseRoleGroups, QString emote)
{
    auto& figure = m_services.neighbours.figure;
    if (!figure.isPresent() || !m_services.random.chance(0.5))
        co_return false;
    const auto* found = mixedOverlayManifest(baseRoleGroups);
    if (!found)
        co_return false;
    const CompanionAnimationOverlayManifest overlay = *found;
    const std::uint64_t sequenceID = figure.beginMotionSequence();
    figure.holdDesktopPosition();
    figure.clearCursorAttention();
    m_services.scene.updateState([&](CompanionRuntimeState& state) { state.lastEmote = emote; });
    co_await runMixedOverlayBeat(context, overlay, CompanionOverlayMood::normal, emote, sequenceID,
                                 std::numeric_limits<double>::max());
    if (mayContinue(context, sequenceID))
        figure.restoreDesktopIdlePose(true, false);
    co_return true;
}

void CompanionMixedOverlayBeats::applySeatedLoop(const std::optional<QString>& loopAnimation)
{
    m_services.playback.setCompanionPlayback(loopAnimation, true, {}, {}, true, 1.0f);
}

QCoro::Task<> CompanionMixedOverlayBeats::performSeatedHold(TaskContext context, std::uint64_t sequenceID,
                                                            std::optional<QString> loopAnimation,
                                                            QString emote, double holdSeconds)
{
    const auto& clock = m_services.clock;
    const auto* seatedFound = seatedMixedOverlayManifest();
    const auto seated = seatedFound ? std::optional(*seatedFound) : std::nullopt;
    const Duration end = clock.monotonicNow() + seconds(holdSeconds);
    for (;;) {
        if (clock.monotonicNow() >= end || !mayContinue(context, sequenceID))
            co_return;
        const Duration left = std::max(Duration::zero(), end - clock.monotonicNow());
        if (left <= Duration::zero())
            co_return;
        if (seated && m_services.random.chance(0.5)) {
            co_await runMixedOverlayBeat(context, *seated, CompanionOverlayMood::normal, emote, sequenceID,
                                         toSeconds(left));
            if (mayContinue(context, sequenceID))
                applySeatedLoop(loopAnimation);
            continue;
        }
        if (loopAnimation && loopAnimation != m_services.currentDesktopBaseAnimationName())
            applySeatedLoop(loopAnimation);
        const Duration pause = std::min(left, seconds(m_services.uniformClosed(14, 26)));
        if (pause > Duration::zero())
            co_await context.sleepTolerant(pause);
    }
}

} // namespace plumora
