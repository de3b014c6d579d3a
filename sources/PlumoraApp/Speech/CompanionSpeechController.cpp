#include "PlumoraApp/Speech/CompanionSpeechController.h"

#include "PlumoraApp/Chat/CompanionSpeechDurationEstimate.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Speech/CompanionMouthTimelineEstimate.h"
#include "PlumoraApp/Speech/CompanionSpeechPlaybackController.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"
#include "PlumoraApp/Speech/CompanionSpeechSynthesis.h"
#include "PlumoraCompanionKit/Models/CompanionServiceManifest.h"
#include "PlumoraCompanionKit/Semantics/ReviewedBriskoDesktopActivity.h"
#include "PlumoraPlatformKit/Speech/SpeechAudioPlayer.h"

#include <QPointer>

namespace plumora {

namespace {

constexpr auto servedVoiceProvider = "elevenlabs";

bool isValid(const std::optional<CompanionTimedTextAlignment>& alignment)
{
    return alignment && alignment->isValid();
}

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

CompanionSpeechPlacement::~CompanionSpeechPlacement() = default;
CompanionThoughtSpeechGeneration::~CompanionThoughtSpeechGeneration() = default;
CompanionSpeechAutonomy::~CompanionSpeechAutonomy() = default;

CompanionSpeechController::CompanionSpeechController(CompanionSpeechParts parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_mouth({.clock = parts.clock,
                                                .scene = parts.scene,
                                                .playback = parts.playback,
                                                .resolution = parts.resolution,
                                                .animation = parts.animation,
                                                .state = parts.state,
                                                .player = parts.player},
                                               this),
      m_pose({.scene = parts.scene,
              .playback = parts.playback,
              .resolution = parts.resolution,
              .animation = parts.animation,
              .state = parts.state,
              .chat = parts.chat,
              .placement = parts.placement,
              .autonomy = parts.autonomy})
{
    connect(&m_parts.state, &CompanionSpeechStateModel::speechStopping, this, [this] {
        m_mouth.clearTrack();
        m_pose.stopConversationOverlayBeat();
    });
    connect(&m_parts.state, &CompanionSpeechStateModel::poseRestoreRequested, this,
            [this](std::optional<CompanionSpeechSurface> surface,
                   const std::optional<CompanionAnimationPlayback>& restorePlayback) {
                m_pose.restoreCompanionPoseAfterSpeechIfPossible(surface, restorePlayback);
            });
}

CompanionSpeechController::~CompanionSpeechController()
{
    m_parts.state.replaceMouthTask({});
}

// Gates.

CompanionDesktopFigure* CompanionSpeechController::joinedFigure() const
{
    return m_parts.animation.neighbours().figure.ifJoined();
}

bool CompanionSpeechController::browserAllowsSpeech() const
{
    const auto* figure = joinedFigure();
    return !figure || figure->browserAllowsOverlay();
}

bool CompanionSpeechController::nookHoldsRepliesBack() const
{
    return m_parts.placement.shouldRenderActiveNookSurface() && !m_onboardingInProgress;
}

bool CompanionSpeechController::selectedPackMatches(const std::optional<QString>& requestPackID) const
{
    const CompanionPack* pack = m_parts.scene.selectedPack();
    return pack ? requestPackID == pack->id() : !requestPackID.has_value();
}

double CompanionSpeechController::voiceOutputVolume() const
{
    return m_parts.settings.voiceOutputVolume();
}

std::optional<CompanionVoiceProfile> CompanionSpeechController::selectedPackVoiceProfile() const
{
    const CompanionPack* pack = m_parts.scene.selectedPack();
    if (!pack)
        return std::nullopt;
    auto profile = CompanionVoicePolicy::chatReplyVoiceProfile(pack->service());
    if (!profile || profile->provider != QLatin1String(servedVoiceProvider))
        return std::nullopt;
    return profile;
}

QString CompanionSpeechController::companionName() const
{
    return m_parts.chat.companionName();
}

std::optional<CompanionMouthManifest> CompanionSpeechController::selectedPackMouthManifest() const
{
    const CompanionPack* pack = m_parts.scene.selectedPack();
    // The snugglets family draws no mouths.
    if (!pack || ReviewedBriskoDesktopActivities::snuggletsPackIDs().contains(pack->id()))
        return std::nullopt;
    return pack->manifest().mouth;
}

// The slot.

QString CompanionSpeechController::activeSpeechMouthAnimationName() const
{
    return m_parts.state.activeSpeechMouthAnimationName();
}

std::optional<CompanionSpeechSurface> CompanionSpeechController::activeSpeechSurface() const
{
    return m_parts.state.activeSpeechSurface();
}

bool CompanionSpeechController::ambientSpeechPlaying() const
{
    const auto surface = activeSpeechSurface();
    return surface == CompanionSpeechSurface::desktopThought ||
           surface == CompanionSpeechSurface::notchPresence;
}

bool CompanionSpeechController::notchSpeechPlaying() const
{
    return activeSpeechSurface() == CompanionSpeechSurface::notchPresence || notchIsSpeaking();
}

QCoro::Task<bool> CompanionSpeechController::speakDesktopConversationReply(
    QString text, std::uint64_t requestGeneration, std::optional<QString> requestPackID,
    CompanionAnimationPlayback basePlayback, CompanionConversationState state,
    std::function<void()> onPlaybackFinished)
{
    const CompanionSpeechPlaybackAttemptResult result = co_await speakCompanionResponseIfAvailable(
        std::move(text), requestGeneration, std::move(requestPackID), std::move(basePlayback), state,
        CompanionSpeechSurface::desktopConversation, std::move(onPlaybackFinished));
    co_return result == CompanionSpeechPlaybackAttemptResult::started;
}

void CompanionSpeechController::stopCompanionSpeechPlayback(bool restoreVisualState)
{
    m_parts.state.stopCompanionSpeechPlayback(restoreVisualState);
}

void CompanionSpeechController::invalidateNotchSpeech()
{
    m_parts.chat.invalidateNotchSpeech();
}

bool CompanionSpeechController::desktopIsSpeaking() const
{
    return m_parts.state.desktopIsSpeaking();
}

bool CompanionSpeechController::notchIsSpeaking() const
{
    return m_parts.state.notchIsSpeaking();
}

bool CompanionSpeechController::isSpeaking() const
{
    return m_parts.state.activeSpeechPlaybackID().has_value() || desktopIsSpeaking() || notchIsSpeaking() ||
           (m_parts.player && m_parts.player->isAudioPlaying());
}

QUuid CompanionSpeechController::claimSpeechSlot(
    CompanionSpeechSurface surface, const std::optional<CompanionAnimationPlayback>& restorePlayback)
{
    stopCompanionSpeechPlayback(false);
    const QUuid playbackID = QUuid::createUuid();
    m_parts.state.claimSpeechSlot(playbackID, surface, restorePlayback);
    return playbackID;
}

bool CompanionSpeechController::ownsSlot(const QUuid& playbackID) const
{
    return m_parts.state.activeSpeechPlaybackID() == playbackID;
}

// Audio lines.

QCoro::Task<CompanionSpeechPlaybackAttemptResult>
CompanionSpeechController::speakCompanionResponseIfAvailable(
    QString text, std::uint64_t requestGeneration, std::optional<QString> requestPackID,
    std::optional<CompanionAnimationPlayback> basePlayback,
    std::optional<CompanionConversationState> conversationState, CompanionSpeechSurface surface,
    std::function<void()> onPlaybackFinished)
{
    using Result = CompanionSpeechPlaybackAttemptResult;
    if (!browserAllowsSpeech() || nookHoldsRepliesBack())
        co_return Result::notSpoken;
    const auto stillWanted = [this, requestGeneration, &requestPackID] {
        return m_parts.settings.voiceResponsesEnabled() && voiceOutputVolume() > silentVolume &&
               selectedPackMatches(requestPackID) &&
               m_parts.chat.conversationStateGeneration() == requestGeneration;
    };
    if (!m_parts.settings.voiceResponsesEnabled() || voiceOutputVolume() <= silentVolume)
        co_return Result::notSpoken;
    const std::optional<CompanionVoiceProfile> voice = selectedPackVoiceProfile();
    if (!voice || !stillWanted())
        co_return Result::notSpoken;

    const QUuid playbackID = claimSpeechSlot(surface, std::nullopt);
    QPointer<CompanionSpeechController> self(this);
    std::optional<ElevenLabsTimedSpeech> speech;
    if (m_parts.synthesis) {
        try {
            speech = co_await synthesizeTimedCompanionSpeech(
                *m_parts.synthesis, text, *voice, requestPackID.value_or(QString()),
                QLatin1String(desktopConversationSynthesisSurface));
        } catch (const std::exception&) {
            // Reported below as the unavailable voice.
        }
    }
    if (!self)
        co_return Result::notSpoken;
    if (!speech) {
        if (!ownsSlot(playbackID))
            co_return Result::notSpoken;
        stopCompanionSpeechPlayback(true);
        if (auto* figure = joinedFigure())
            figure->setPresenceMessage(QLatin1String(unavailableVoiceMessage));
        co_return Result::failed;
    }
    if (!ownsSlot(playbackID))
        co_return Result::notSpoken;
    if (!stillWanted()) {
        stopCompanionSpeechPlayback(false);
        co_return Result::notSpoken;
    }

    const CompanionSpeechPose::SpeechPose pose =
        m_pose.beginDesktopConversationSpeechPose(text, basePlayback, conversationState);
    const Result started = playClaimedAudio(speech->audioData, playbackID, onPlaybackFinished);
    if (started != Result::started)
        co_return started;

    std::optional<CompanionMouthTimeline> timeline;
    if (const auto mouth = selectedPackMouthManifest()) {
        if (isValid(speech->normalizedAlignment))
            timeline = CompanionMouthTimelineBuilder::build(*speech->normalizedAlignment, *mouth);
        else if (isValid(speech->alignment))
            timeline = CompanionMouthTimelineBuilder::build(*speech->alignment, *mouth);
        if (!timeline) {
            const SpeechClipPlayer* clip = m_parts.player ? m_parts.player->audioPlayer() : nullptr;
            timeline = estimatedCompanionMouthTimeline(text, *mouth, clip ? clip->duration() : 0.0);
        }
    }
    m_mouth.start(timeline, playbackID, pose.playback, pose.tracksLiveBase);
    co_return Result::started;
}

QCoro::Task<CompanionSpeechPlaybackAttemptResult>
CompanionSpeechController::speakLocalCompanionResponseIfAvailable(
    QString text, QByteArray audioData, std::uint64_t requestGeneration, std::optional<QString> requestPackID,
    std::optional<CompanionAnimationPlayback> basePlayback,
    std::optional<CompanionConversationState> conversationState, std::function<void()> onPlaybackFinished)
{
    using Result = CompanionSpeechPlaybackAttemptResult;
    if (!browserAllowsSpeech() || nookHoldsRepliesBack() || voiceOutputVolume() <= silentVolume ||
        !selectedPackMatches(requestPackID) ||
        m_parts.chat.conversationStateGeneration() != requestGeneration)
        co_return Result::notSpoken;

    const QUuid playbackID = claimSpeechSlot(CompanionSpeechSurface::desktopConversation, std::nullopt);
    const CompanionSpeechPose::SpeechPose pose =
        m_pose.beginDesktopConversationSpeechPose(text, basePlayback, conversationState);
    const Result started = playClaimedAudio(audioData, playbackID, onPlaybackFinished);
    if (started != Result::started)
        co_return started;
    std::optional<CompanionMouthTimeline> timeline;
    if (const auto mouth = selectedPackMouthManifest()) {
        const SpeechClipPlayer* clip = m_parts.player ? m_parts.player->audioPlayer() : nullptr;
        timeline = estimatedCompanionMouthTimeline(text, *mouth, clip ? clip->duration() : 0.0);
    }
    m_mouth.start(timeline, playbackID, pose.playback, pose.tracksLiveBase);
    co_return Result::started;
}

CompanionSpeechPlaybackAttemptResult
CompanionSpeechController::playClaimedAudio(const QByteArray& audioData, QUuid playbackID,
                                            const std::function<void()>& onPlaybackFinished)
{
    using Result = CompanionSpeechPlaybackAttemptResult;
    const auto fail = [&] {
        if (!ownsSlot(playbackID))
            return Result::notSpoken;
        stopCompanionSpeechPlayback(true);
        if (auto* figure = joinedFigure())
            figure->setPresenceMessage(QLatin1String(unavailableVoiceMessage));
        return Result::failed;
    };
    if (!m_parts.player)
        return fail();
    QPointer<CompanionSpeechController> self(this);
    try {
        m_parts.player->play(audioData, [self, playbackID, onPlaybackFinished](bool playedToEnd) {
            if (self)
                self->finishAudioSpeech(playbackID, playedToEnd, onPlaybackFinished);
        });
    } catch (const PlumoraError&) {
        return fail();
    }
    if (!ownsSlot(playbackID))
        return Result::notSpoken;
    if (!m_parts.player->isAudioPlaying()) {
        stopCompanionSpeechPlayback(true);
        return Result::notSpoken;
    }
    return Result::started;
}

void CompanionSpeechController::finishAudioSpeech(QUuid playbackID, bool playedToEnd,
                                                  const std::function<void()>& onPlaybackFinished)
{
    if (!ownsSlot(playbackID))
        return;
    stopCompanionSpeechPlayback(true);
    if (playedToEnd && onPlaybackFinished)
        onPlaybackFinished();
}

// Lines mouthed without audio.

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
    m_mouth.start(timeline, playbackID, fallbackBase, false);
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
    m_mouth.clearTrack();
    state.clearSpeechSlot();
    state.setDesktopIsSpeaking(false);
}

bool CompanionSpeechController::notchPhraseWithheld() const
{
    return m_parts.placement.shouldRenderActiveNookSurface();
}

QCoro::Task<>
CompanionSpeechController::speakNotchPhraseIfAvailable(QString text, std::uint64_t requestGeneration,
                                                       std::optional<QString> requestPackID,
                                                       bool marksAmbientSpeechCooldownOnPlaybackStart)
{
    const CompanionSpeechPlacement& placement = m_parts.placement;
    const QString trimmed = text.trimmed();
    if (!browserAllowsSpeech() || placement.shouldRenderActiveNookSurface())
        co_return;
    const auto voice = selectedPackVoiceProfile();
    const bool notchSpeaks = m_parts.autonomy.notchPresenceState() == NotchPresenceState::speaking;
    if (!voice || trimmed.isEmpty() || !m_parts.settings.voiceResponsesEnabled() ||
        m_parts.scene.activePlacement() != CompanionPlacement::notch ||
        placement.placementTransitionActive() || !notchSpeaks)
        co_return;
    if (voiceOutputVolume() <= silentVolume || !selectedPackMatches(requestPackID) ||
        m_parts.chat.notchSpeechGeneration() != requestGeneration)
        co_return;

    const QUuid playbackID = claimSpeechSlot(CompanionSpeechSurface::notchPresence, std::nullopt);
    m_parts.state.setNotchIsSpeaking(true);
    const CompanionAnimationPlayback pose =
        m_parts.animation.notch()->notchPresencePlayback(NotchPresenceState::speaking);
    m_parts.playback.applyCompanionPlayback(m_parts.resolution.speechPlayback(pose, std::nullopt), true);
    if (marksAmbientSpeechCooldownOnPlaybackStart)
        m_parts.autonomy.setLastAmbientSpeechAt(m_parts.clock.now());
    const auto timeline = silentTimeline(trimmed, selectedPackMouthManifest());
    m_parts.state.setActiveSilentSpeechClock(
        CompanionSpeechStateModel::SilentSpeechClock{playbackID, m_parts.clock.monotonicNow()});
    m_mouth.start(timeline, playbackID, pose, false);
    startSilentSpeechEndTask(estimatedCompanionSpeechDuration(trimmed), playbackID);
}

QCoro::Task<>
CompanionSpeechController::speakDesktopThoughtIfAvailable(QString text, std::uint64_t requestGeneration,
                                                          std::optional<QString> requestPackID,
                                                          bool marksAmbientSpeechCooldownOnPlaybackStart)
{
    const CompanionSpeechAutonomy& autonomy = m_parts.autonomy;
    const QString trimmed = text.trimmed();
    const bool speechActive = m_parts.state.activeSpeechSurface().has_value() ||
                              (m_parts.player && m_parts.player->isAudioPlaying());
    if (m_parts.scene.state().queuedReminder ||
        m_parts.scene.activePlacement() != CompanionPlacement::desktop ||
        m_parts.chat.desktopConversationPending() || !selectedPackVoiceProfile() ||
        !m_parts.settings.voiceResponsesEnabled() || trimmed.isEmpty() || speechActive ||
        !autonomy.ambientDesktopThoughtSpeechAllowedForCurrentPlayback())
        co_return;
    if (voiceOutputVolume() <= silentVolume || !selectedPackMatches(requestPackID) ||
        !m_parts.thoughts.desktopThoughtSpeechIsCurrent(requestGeneration))
        co_return;

    const int depth = autonomy.inPlaceActivityMenuToleranceDepth();
    const CompanionAnimationPlayback snapshot =
        m_parts.playback.currentCompanionPlaybackSnapshot(QStringLiteral("think"));
    const QUuid playbackID = claimSpeechSlot(CompanionSpeechSurface::desktopThought,
                                             depth <= 0 ? std::optional(snapshot) : std::nullopt);
    m_parts.state.setDesktopIsSpeaking(true);
    if (depth <= 0)
        m_pose.applyDesktopThoughtPose(trimmed, snapshot);
    if (marksAmbientSpeechCooldownOnPlaybackStart)
        m_parts.autonomy.setLastAmbientSpeechAt(m_parts.clock.now());
    const auto timeline = silentTimeline(trimmed, selectedPackMouthManifest());
    m_parts.state.setActiveSilentSpeechClock(
        CompanionSpeechStateModel::SilentSpeechClock{playbackID, m_parts.clock.monotonicNow()});
    m_mouth.start(timeline, playbackID, snapshot, depth > 0);
    startSilentSpeechEndTask(estimatedCompanionSpeechDuration(trimmed), playbackID);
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
