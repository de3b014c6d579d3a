#include "PlumoraApp/Chat/CompanionSpeechDurationEstimate.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Speech/CompanionMouthTimelineEstimate.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/Speech/CompanionSpeechPlaybackController.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"

#include <QPointer>

namespace plumora {

namespace {

// The mouth of a line said without audio, over its estimated speaking time; none without a
// mouth or when the text draws none.
std::optional<CompanionMouthTimeline> silentTimeline(const QString& text,
                                                     const std::optional<CompanionMouthManifest>& mouth)
{
    if (!mouth)
        return std::nullopt;
    return estimatedCompanionMouthTimeline(text, *mouth, estimatedCompanionSpeechDuration(text));
}

} // namespace

bool CompanionSpeechController::startSilentConversationLipSync(const QString& text,
                                                               const CompanionAnimationPlayback& fallbackBase,
                                                               CompanionSpeechSurface surface)
{
    const auto timeline = silentTimeline(text, selectedPackMouthManifest());
    if (!timeline || timeline->cues.empty())
        return false;
    // Takes the mouth over without stopping the speech before it: that speech's continuations
    // see another playback ID and leave the figure alone.
    const QUuid playbackID = QUuid::createUuid();
    m_parts.state.claimSpeechSlot(playbackID, surface, std::nullopt);
    m_parts.state.setDesktopIsSpeaking(true);
    m_parts.state.setActiveSilentSpeechClock(
        CompanionSpeechStateModel::SilentSpeechClock{playbackID, m_parts.clock.monotonicNow()});
    startSpeechMouthTimelineIfNeeded(timeline, playbackID, fallbackBase, false);
    return true;
}

void CompanionSpeechController::endSilentConversationSpeechIfActive()
{
    CompanionSpeechStateModel& state = m_parts.state;
    const auto& clock = state.activeSilentSpeechClock();
    const auto surface = state.activeSpeechSurface();
    if (!clock || clock->playbackID != state.activeSpeechPlaybackID() ||
        (surface != CompanionSpeechSurface::desktopConversation &&
         surface != CompanionSpeechSurface::desktopStagedLine) ||
        (m_parts.player && m_parts.player->isAudioPlaying()))
        return;
    state.replaceMouthTask({});
    state.setActiveSpeechMouthAnimationName(QString());
    clearSpeechMouthTrackIfNeeded();
    state.clearSpeechSlot();
    state.setDesktopIsSpeaking(false);
}

QCoro::Task<>
CompanionSpeechController::speakNotchPhraseIfAvailable(QString text, std::uint64_t requestGeneration,
                                                       std::optional<QString> requestPackID,
                                                       bool marksAmbientSpeechCooldownOnPlaybackStart)
{
    const auto* placement = m_placement;
    const auto* autonomy = m_autonomy;
    const QString trimmed = text.trimmed();
    if (!browserAllowsSpeech() || (placement && placement->shouldRenderActiveNookSurface()))
        co_return;
    const auto voice = selectedPackVoiceProfile();
    const bool notchSpeaks = autonomy && autonomy->notchPresenceState() == NotchPresenceState::speaking;
    if (!voice || trimmed.isEmpty() || !m_parts.settings.voiceResponsesEnabled() ||
        m_parts.scene.activePlacement() != CompanionPlacement::notch ||
        (placement && placement->placementTransitionActive()) || !notchSpeaks)
        co_return;
    if (voiceOutputVolume() <= silentVolume || !selectedPackMatches(requestPackID) ||
        m_parts.chat.notchSpeechGeneration() != requestGeneration)
        co_return;

    const QUuid playbackID = claimSpeechSlot(CompanionSpeechSurface::notchPresence, std::nullopt);
    m_parts.state.setNotchIsSpeaking(true);
    const CompanionAnimationPlayback pose =
        m_parts.animation.notch()->notchPresencePlayback(NotchPresenceState::speaking);
    m_parts.playback.applyCompanionPlayback(m_parts.resolution.speechPlayback(pose, std::nullopt), true);
    if (marksAmbientSpeechCooldownOnPlaybackStart && m_autonomy)
        m_autonomy->setLastAmbientSpeechAt(m_parts.clock.now());
    const auto timeline = silentTimeline(trimmed, selectedPackMouthManifest());
    m_parts.state.setActiveSilentSpeechClock(
        CompanionSpeechStateModel::SilentSpeechClock{playbackID, m_parts.clock.monotonicNow()});
    startSpeechMouthTimelineIfNeeded(timeline, playbackID, pose, false);
    startSilentSpeechEndTask(estimatedCompanionSpeechDuration(trimmed), playbackID);
}

QCoro::Task<>
CompanionSpeechController::speakDesktopThoughtIfAvailable(QString text, std::uint64_t requestGeneration,
                                                          std::optional<QString> requestPackID,
                                                          bool marksAmbientSpeechCooldownOnPlaybackStart)
{
    const auto* autonomy = m_autonomy;
    const auto* thoughts = m_thoughts;
    const QString trimmed = text.trimmed();
    const bool speechActive = m_parts.state.activeSpeechSurface().has_value() ||
                              (m_parts.player && m_parts.player->isAudioPlaying());
    if (m_parts.scene.state().queuedReminder ||
        m_parts.scene.activePlacement() != CompanionPlacement::desktop ||
        m_parts.chat.desktopConversationPending() || !selectedPackVoiceProfile() ||
        !m_parts.settings.voiceResponsesEnabled() || trimmed.isEmpty() || speechActive ||
        (autonomy && !autonomy->ambientDesktopThoughtSpeechAllowedForCurrentPlayback()))
        co_return;
    if (voiceOutputVolume() <= silentVolume || !selectedPackMatches(requestPackID) ||
        (thoughts && thoughts->desktopThoughtSpeechGeneration() != requestGeneration))
        co_return;

    const int depth = autonomy ? autonomy->inPlaceActivityMenuToleranceDepth() : 0;
    const CompanionAnimationPlayback snapshot =
        m_parts.playback.currentCompanionPlaybackSnapshot(QStringLiteral("think"));
    const QUuid playbackID = claimSpeechSlot(CompanionSpeechSurface::desktopThought,
                                             depth <= 0 ? std::optional(snapshot) : std::nullopt);
    m_parts.state.setDesktopIsSpeaking(true);
    if (depth <= 0)
        applyDesktopThoughtPose(trimmed, snapshot);
    if (marksAmbientSpeechCooldownOnPlaybackStart && m_autonomy)
        m_autonomy->setLastAmbientSpeechAt(m_parts.clock.now());
    const auto timeline = silentTimeline(trimmed, selectedPackMouthManifest());
    m_parts.state.setActiveSilentSpeechClock(
        CompanionSpeechStateModel::SilentSpeechClock{playbackID, m_parts.clock.monotonicNow()});
    startSpeechMouthTimelineIfNeeded(timeline, playbackID, snapshot, depth > 0);
    startSilentSpeechEndTask(estimatedCompanionSpeechDuration(trimmed), playbackID);
}

void CompanionSpeechController::applyDesktopThoughtPose(const QString& text,
                                                        const CompanionAnimationPlayback& snapshot)
{
    CompanionConversationBeats& beats = *m_parts.animation.conversation();
    CompanionDesktopActivityQueries& activities = *m_parts.animation.activities();
    const CompanionPack* pack = m_parts.scene.selectedPack();
    const bool hasConversationOverlays =
        pack && pack->animations() && pack->animations()->conversationOverlays;
    if (!beats.conversationBaseIsExternallyOwned() && hasConversationOverlays) {
        CompanionDesktopFigure* figure = m_figure;
        const bool still = figure && !figure->isDragging() && !figure->isAirborne() && !figure->isWalking() &&
                           !figure->hasMotionSegment();
        if (beats.conversationBaseMode() == ConversationBaseMode::live && still &&
            !beats.conversationLiveBaseIsSeated()) {
            const auto activity = activities.currentDesktopPhasedActivityDescriptor();
            const bool closingPhase = activity && activity->phase3;
            if (!closingPhase && !activities.currentDesktopBaseIsPhasedActivityWindDown())
                figure->restoreDesktopIdlePose(false, false);
        }
        const auto state = CompanionConversationStates::conversationTalkingState(QString(), text);
        if (beats.startConversationOverlayBeat(state, text)) {
            // The beat owns the pose and its end.
            m_parts.state.setActiveSpeechRestorePlayback(std::nullopt);
            return;
        }
    }
    m_parts.playback.applyCompanionPlayback(m_parts.resolution.speechPlayback(snapshot, std::nullopt), true);
}

void CompanionSpeechController::startSilentSpeechEndTask(double seconds, QUuid playbackID)
{
    startTask(m_parts.clock, &m_endTasks, QStringLiteral("silent speech end"),
              [this, seconds, playbackID](TaskContext context) -> QCoro::Task<> {
                  // An interrupted wait ends the line at once, as an ended one does.
                  co_await context.sleepTolerant(plumora::seconds(seconds));
                  if (ownsSlot(playbackID))
                      stopCompanionSpeechPlayback(true);
              });
}

} // namespace plumora
