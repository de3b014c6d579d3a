#include "PlumoraApp/Speech/CompanionSpeechController.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionAnimationParts.h"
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

} // namespace

CompanionSpeechPlacement::~CompanionSpeechPlacement() = default;
CompanionThoughtSpeechGeneration::~CompanionThoughtSpeechGeneration() = default;
CompanionSpeechAutonomy::~CompanionSpeechAutonomy() = default;

CompanionSpeechController::CompanionSpeechController(CompanionSpeechParts parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
    m_parts.state.setPresentation(this);
}

CompanionSpeechController::~CompanionSpeechController()
{
    m_parts.state.replaceMouthTask({});
    m_parts.state.setPresentation(nullptr);
}

// Gates.

bool CompanionSpeechController::browserAllowsSpeech() const
{
    const auto* figure = m_figure;
    return !figure || figure->browserAllowsOverlay();
}

bool CompanionSpeechController::nookHoldsRepliesBack() const
{
    return m_placement && m_placement->shouldRenderActiveNookSurface() && !m_onboardingInProgress;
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

void CompanionSpeechController::stopCompanionSpeechPlayback(bool restoreVisualState)
{
    m_parts.state.stopCompanionSpeechPlayback(restoreVisualState);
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
        if (auto* figure = m_figure)
            figure->setPresenceMessage(QLatin1String(unavailableVoiceMessage));
        co_return Result::failed;
    }
    if (!ownsSlot(playbackID))
        co_return Result::notSpoken;
    if (!stillWanted()) {
        stopCompanionSpeechPlayback(false);
        co_return Result::notSpoken;
    }

    const SpeechPose pose = beginDesktopConversationSpeechPose(text, basePlayback, conversationState);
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
    startSpeechMouthTimelineIfNeeded(timeline, playbackID, pose.playback, pose.tracksLiveBase);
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
    const SpeechPose pose = beginDesktopConversationSpeechPose(text, basePlayback, conversationState);
    const Result started = playClaimedAudio(audioData, playbackID, onPlaybackFinished);
    if (started != Result::started)
        co_return started;
    std::optional<CompanionMouthTimeline> timeline;
    if (const auto mouth = selectedPackMouthManifest()) {
        const SpeechClipPlayer* clip = m_parts.player ? m_parts.player->audioPlayer() : nullptr;
        timeline = estimatedCompanionMouthTimeline(text, *mouth, clip ? clip->duration() : 0.0);
    }
    startSpeechMouthTimelineIfNeeded(timeline, playbackID, pose.playback, pose.tracksLiveBase);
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
        if (auto* figure = m_figure)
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

} // namespace plumora
