#include "PlumoraApp/Speech/CompanionSpeechMouth.h"

#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Speech/CompanionSpeechPlaybackController.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"
#include "PlumoraPlatformKit/Speech/SpeechAudioPlayer.h"

namespace plumora {

namespace {

constexpr int baseTrackIndex = 0;
constexpr int mouthTrackIndex = 6;
// How often the mouth looks at the speech's position while a cue is pending.
constexpr Duration positionPollInterval = seconds(0.012);

} // namespace

CompanionSpeechMouth::CompanionSpeechMouth(Parts parts, QObject* parent) : QObject(parent), m_parts(parts) {}

bool CompanionSpeechMouth::ownsSlot(const QUuid& playbackID) const
{
    return m_parts.state.activeSpeechPlaybackID() == playbackID;
}

void CompanionSpeechMouth::start(const std::optional<CompanionMouthTimeline>& timeline, QUuid playbackID,
                                 const CompanionAnimationPlayback& basePlayback, bool tracksLiveBase)
{
    CompanionSpeechStateModel& state = m_parts.state;
    state.replaceMouthTask({});
    state.setActiveSpeechMouthAnimationName(QString());
    CompanionConversationBeats& beats = *m_parts.animation.conversation();
    if (!beats.conversationBeatState())
        beats.setActiveSpeechBasePlayback(basePlayback);
    if (!timeline || timeline->cues.empty())
        return;
    std::vector<CompanionMouthCue> cues = timeline->cues;
    auto body = [this, cues = std::move(cues), playbackID, tracksLiveBase](TaskContext context) {
        return run(context, cues, playbackID, tracksLiveBase);
    };
    state.replaceMouthTask(startTask(m_parts.clock, this, QStringLiteral("speech mouth"), std::move(body)));
}

QCoro::Task<> CompanionSpeechMouth::run(TaskContext context, std::vector<CompanionMouthCue> cues,
                                        QUuid playbackID, bool tracksLiveBase)
{
    for (const CompanionMouthCue& cue : cues) {
        const bool reached = co_await waitForPosition(context, cue.startTimeSeconds, playbackID);
        if (!reached)
            co_return;
        if (!ownsSlot(playbackID) || !(m_parts.state.desktopIsSpeaking() || m_parts.state.notchIsSpeaking()))
            co_return;
        const QString mouth = cue.animationName.value_or(QString());
        if (mouth == m_parts.state.activeSpeechMouthAnimationName())
            continue;
        m_parts.state.setActiveSpeechMouthAnimationName(mouth);
        applyCue(mouth, tracksLiveBase);
    }
}

QCoro::Task<bool> CompanionSpeechMouth::waitForPosition(TaskContext context, double seconds, QUuid playbackID)
{
    while (true) {
        if (context.isCancelled() || !ownsSlot(playbackID))
            co_return false;
        const SpeechClipPlayer* clip = m_parts.player ? m_parts.player->audioPlayer() : nullptr;
        if (clip && clip->isPlaying()) {
            if (clip->currentTime() >= seconds)
                co_return true;
        } else {
            const auto& silent = m_parts.state.activeSilentSpeechClock();
            if (!silent || silent->playbackID != playbackID)
                co_return false;
            if (toSeconds(m_parts.clock.monotonicNow() - silent->start) >= seconds)
                co_return true;
        }
        // A cancelled wait is no failure here: the next pass answers false.
        co_await context.sleepTolerant(positionPollInterval);
    }
}

void CompanionSpeechMouth::applyCue(const QString& mouthAnimationName, bool tracksLiveBase)
{
    CompanionConversationBeats& beats = *m_parts.animation.conversation();
    if (tracksLiveBase && !beats.conversationBeatState()) {
        const auto& base = beats.activeSpeechBasePlayback();
        const QString emote = base ? base->emote : QStringLiteral("think");
        if (auto live = beats.conversationLiveBasePlayback(emote))
            beats.setActiveSpeechBasePlayback(std::move(live));
    }
    const auto base = beats.activeSpeechBasePlayback();
    if (!base)
        return;
    if (!mouthAnimationName.isEmpty()) {
        m_parts.playback.applyCompanionPlayback(m_parts.resolution.speechPlayback(*base, mouthAnimationName),
                                                false);
        return;
    }
    if (m_parts.scene.state().lastEmote != base->emote)
        m_parts.scene.updateState([&](CompanionRuntimeState& state) { state.lastEmote = base->emote; });
    m_parts.playback.setCompanionPlayback(base->animationName, base->loops, base->overlayTracks,
                                          base->queuedAnimations, false, 1.0f);
}

void CompanionSpeechMouth::clearTrack()
{
    const auto& playback = m_parts.scene.companionPlayback();
    const NativeSpineTrackPlayback* baseTrack = nullptr;
    std::vector<NativeSpineTrackPlayback> overlays;
    if (playback) {
        for (const NativeSpineTrackPlayback& track : playback->tracks) {
            if (track.trackIndex == baseTrackIndex) {
                if (!baseTrack)
                    baseTrack = &track;
            } else if (track.trackIndex != mouthTrackIndex) {
                overlays.push_back(track);
            }
        }
    }
    if (!m_parts.scene.companionAnimationName() && overlays.empty())
        return;
    std::vector<NativeSpineQueuedAnimation> queued =
        baseTrack ? baseTrack->queued : std::vector<NativeSpineQueuedAnimation>{};
    overlays.push_back(NativeSpineTrackPlayback{mouthTrackIndex, std::nullopt, false, 1.0f, {}});
    m_parts.playback.setCompanionPlayback(m_parts.scene.companionAnimationName(),
                                          m_parts.scene.companionAnimationLoops(), std::move(overlays),
                                          std::move(queued), false, 1.0f);
}

} // namespace plumora
