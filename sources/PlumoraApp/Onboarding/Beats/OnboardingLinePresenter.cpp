#include "PlumoraApp/Onboarding/Beats/OnboardingLinePresenter.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingSession.h"
#include "PlumoraApp/Onboarding/Values/OnboardingLineText.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/Speech/CompanionSpeechPlaybackController.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraPlatformKit/Speech/SpeechAudioPlayer.h"

#include <QFile>
#include <QPointer>

#include <algorithm>
#include <chrono>

// Every awaited task is built in a statement of its own: GCC 12 destroys the temporaries of a
// co_await operand twice.

namespace plumora {

namespace {

// Rounded up to a whole tick of at least one: a remainder shorter than a tick must still move
// the clock on, or a wait would never reach its end.
Duration onboardingSeconds(double seconds)
{
    return std::max(std::chrono::ceil<Duration>(std::chrono::duration<double>(seconds)), Duration(1));
}

std::optional<QByteArray> readPreparedAudio(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

} // namespace

bool OnboardingLinePresenter::runIsCurrent(const TaskContext& context, std::uint64_t generation) const
{
    const OnboardingSession& session = m_parts.session;
    return session.generation == generation && !context.isCancelled() && !session.task.isCancelled();
}

bool OnboardingLinePresenter::aborted(const TaskContext& context, const OnboardingLine& line) const
{
    return !runIsCurrent(context, line.generation) || (line.abortCondition && line.abortCondition());
}

void OnboardingLinePresenter::stopSpeech()
{
    m_parts.speech.stopCompanionSpeechPlayback(false);
}

bool OnboardingLinePresenter::muted() const
{
    return m_parts.settings.voiceOutputVolume() <= CompanionSpeechController::silentVolume;
}

double OnboardingLinePresenter::secondsSince(Duration start) const
{
    return std::chrono::duration<double>(m_parts.stage.clock().monotonicNow() - start).count();
}

double OnboardingLinePresenter::loadedAudioSeconds() const
{
    const SpeechClipPlayer* clip = m_parts.speechPlayer ? m_parts.speechPlayer->audioPlayer() : nullptr;
    return clip ? clip->duration() : 0;
}

double OnboardingLinePresenter::onboardingRuntimeDuration(double seconds) const
{
    return plumora::onboardingRuntimeDuration(seconds, m_parts.session.suppressVoicePlayback);
}

bool OnboardingLinePresenter::onboardingCanAttemptVoicePlayback() const
{
    return m_parts.settings.voiceResponsesEnabled() && !m_parts.session.suppressVoicePlayback && !muted() &&
           m_parts.speech.selectedPackVoiceProfile().has_value();
}

void OnboardingLinePresenter::apply(const CompanionAnimationPlayback& playback)
{
    m_parts.scene.updateState([&](CompanionRuntimeState& state) { state.lastEmote = playback.emote; });
    m_parts.playback.applyCompanionPlayback(playback, true);
}

void OnboardingLinePresenter::publish(const OnboardingLine& line)
{
    m_parts.session.setPresentation(
        {.phase = line.phase, .title = line.title, .body = line.body, .instruction = line.instruction});
    m_parts.session.setHighlightTarget(line.highlight);
    m_parts.stage.setDesktopPresenceMessage(line.body);
    m_parts.status.setStatusMessage(line.title);
    // Roaming stays paused while the line lasts.
    const double hold = std::max(line.minimumDuration + 8, 12.0);
    m_parts.stage.setDesktopInteractionHoldUntil(m_parts.stage.clock().now().addMSecs(qint64(hold * 1000)));
}

void OnboardingLinePresenter::startSettle(const OnboardingLine& line)
{
    if (!line.settlePlayback || line.settleAfter <= 0)
        return;
    const double delay =
        onboardingRuntimeDuration(std::min(line.settleAfter, std::max(0.0, line.minimumDuration - 0.3)));
    // Not waited for and never cancelled: it applies its pose only while its run is current.
    startTask(
        m_parts.stage.clock(), &m_parts.session, QStringLiteral("onboarding line settle"),
        [this, delay, settle = *line.settlePlayback, generation = line.generation,
         session = QPointer<OnboardingSession>(&m_parts.session)](TaskContext context) -> QCoro::Task<> {
            co_await context.sleepTolerant(onboardingSeconds(delay));
            if (!session || !runIsCurrent(context, generation))
                co_return;
            apply(settle);
        });
}

QCoro::Task<bool> OnboardingLinePresenter::presentOnboardingLine(TaskContext context, OnboardingLine line)
{
    if (!runIsCurrent(context, line.generation))
        co_return false;
    if (aborted(context, line)) {
        stopSpeech();
        co_return false;
    }
    publish(line);
    const double minimum = onboardingRuntimeDuration(line.minimumDuration);
    const double pause = onboardingRuntimeDuration(line.postLinePause);
    if (line.playback)
        apply(*line.playback);
    startSettle(line);
    const Duration start = context.clock().monotonicNow();

    auto outcome = OnboardingLineVoiceOutcome::unavailable;
    const bool mayPlayPrepared = !m_parts.session.suppressVoicePlayback && !muted();
    if (line.preloadedVoiceAudioData && mayPlayPrepared) {
        auto played =
            playOnboardingLineLocalVoiceIfAvailable(context, line, *line.preloadedVoiceAudioData, minimum);
        outcome = co_await played;
    }
    if (outcome == OnboardingLineVoiceOutcome::unavailable && line.localVoiceAudioPath && mayPlayPrepared) {
        if (aborted(context, line)) {
            stopSpeech();
            co_return false;
        }
        if (const std::optional<QByteArray> bytes = readPreparedAudio(*line.localVoiceAudioPath)) {
            if (aborted(context, line)) {
                stopSpeech();
                co_return false;
            }
            auto played = playOnboardingLineLocalVoiceIfAvailable(context, line, *bytes, minimum);
            outcome = co_await played;
        }
    }
    if (outcome == OnboardingLineVoiceOutcome::unavailable && onboardingCanAttemptVoicePlayback()) {
        auto played = playOnboardingLineVoiceIfAvailable(context, line, minimum);
        outcome = co_await played;
    }
    if (outcome == OnboardingLineVoiceOutcome::aborted)
        co_return false;

    const double elapsed = secondsSince(start);
    const double target = outcome == OnboardingLineVoiceOutcome::played
                              ? std::min(elapsed + voicedLineLingerSeconds, minimum)
                              : minimum;
    if (elapsed < target) {
        auto hold = sleepOnboardingLineInterval(context, target - elapsed, line);
        if (!co_await hold)
            co_return false;
    }
    if (pause <= 0)
        co_return true;
    auto pauseAfter = sleepOnboardingLineInterval(context, pause, line);
    co_return co_await pauseAfter;
}

QCoro::Task<OnboardingLinePresenter::OnboardingLineVoiceOutcome>
OnboardingLinePresenter::playOnboardingLineVoiceIfAvailable(TaskContext context, const OnboardingLine& line,
                                                            double minimumDuration)
{
    const QString spoken = spokenOnboardingBody(line.body);
    const double speechLimit = estimatedOnboardingSpeechDuration(line.body) + 2;
    bool retryAllowed = true;
    while (true) {
        if (aborted(context, line)) {
            stopSpeech();
            co_return OnboardingLineVoiceOutcome::aborted;
        }
        const CompanionPack* pack = m_parts.scene.selectedPack();
        auto speaking = m_parts.speech.speakCompanionResponseIfAvailable(
            spoken, m_parts.desktopChat.conversationStateGeneration(),
            pack ? std::optional<QString>(pack->id()) : std::nullopt, line.playback, line.conversationState,
            CompanionSpeechSurface::desktopConversation, {});
        const auto answer = co_await speaking;
        if (aborted(context, line)) {
            stopSpeech();
            co_return OnboardingLineVoiceOutcome::aborted;
        }
        if (answer == CompanionSpeechPlaybackAttemptResult::started) {
            // An earlier failed attempt left its sentence in the bubble.
            if (m_parts.stage.desktopPresenceMessage() ==
                QString::fromLatin1(CompanionSpeechController::unavailableVoiceMessage))
                m_parts.stage.setDesktopPresenceMessage(line.body);
            auto waiting =
                waitForOnboardingSpeechToFinish(context, line, std::max(minimumDuration + 2.5, speechLimit));
            const bool finished = co_await waiting;
            co_return finished ? OnboardingLineVoiceOutcome::played : OnboardingLineVoiceOutcome::aborted;
        }
        // The speech routine may have put its failure sentence where the line belongs.
        m_parts.stage.setDesktopPresenceMessage(line.body);
        if (!retryAllowed)
            co_return OnboardingLineVoiceOutcome::unavailable;
        auto gap = sleepOnboardingLineInterval(context, retryGapSeconds, line);
        if (!co_await gap)
            co_return OnboardingLineVoiceOutcome::aborted;
        retryAllowed = false;
    }
}

QCoro::Task<OnboardingLinePresenter::OnboardingLineVoiceOutcome>
OnboardingLinePresenter::playOnboardingLineLocalVoiceIfAvailable(
    TaskContext context, const OnboardingLine& line, QByteArray audioData, double minimumDuration,
    std::function<void(double audioSeconds)> started)
{
    const QString spoken = spokenOnboardingBody(line.body);
    const double speechLimit = estimatedOnboardingSpeechDuration(line.body) + 2;
    if (aborted(context, line)) {
        stopSpeech();
        co_return OnboardingLineVoiceOutcome::aborted;
    }
    const CompanionPack* pack = m_parts.scene.selectedPack();
    auto speaking = m_parts.speech.speakLocalCompanionResponseIfAvailable(
        spoken, std::move(audioData), m_parts.desktopChat.conversationStateGeneration(),
        pack ? std::optional<QString>(pack->id()) : std::nullopt, line.playback, line.conversationState, {});
    const auto answer = co_await speaking;
    if (aborted(context, line)) {
        stopSpeech();
        co_return OnboardingLineVoiceOutcome::aborted;
    }
    if (answer != CompanionSpeechPlaybackAttemptResult::started) {
        m_parts.stage.setDesktopPresenceMessage(line.body);
        co_return OnboardingLineVoiceOutcome::unavailable;
    }
    if (m_parts.stage.desktopPresenceMessage() ==
        QString::fromLatin1(CompanionSpeechController::unavailableVoiceMessage))
        m_parts.stage.setDesktopPresenceMessage(line.body);
    const double audioSeconds = loadedAudioSeconds();
    if (started)
        started(audioSeconds);
    const double timeout = std::max({speechLimit, minimumDuration + 2.5, audioSeconds + 2});
    auto waiting = waitForOnboardingSpeechToFinish(context, line, timeout);
    co_return co_await waiting ? OnboardingLineVoiceOutcome::played : OnboardingLineVoiceOutcome::aborted;
}

QCoro::Task<bool> OnboardingLinePresenter::sleepOnboardingLineInterval(TaskContext context, double seconds,
                                                                       const OnboardingLine& line)
{
    if (seconds <= 0)
        co_return true;
    const Duration start = context.clock().monotonicNow();
    while (secondsSince(start) < seconds) {
        if (aborted(context, line)) {
            stopSpeech();
            co_return false;
        }
        const double left = seconds - secondsSince(start);
        co_await context.sleepTolerant(onboardingSeconds(std::min(left, pollSeconds)));
    }
    if (!runIsCurrent(context, line.generation))
        co_return false;
    co_return !(line.abortCondition && line.abortCondition());
}

QCoro::Task<bool> OnboardingLinePresenter::waitForOnboardingSpeechToFinish(TaskContext context,
                                                                           const OnboardingLine& line,
                                                                           double timeout)
{
    const Duration start = context.clock().monotonicNow();
    while (true) {
        if (!runIsCurrent(context, line.generation))
            co_return false;
        if (line.abortCondition && line.abortCondition()) {
            stopSpeech();
            co_return false;
        }
        if (m_parts.speech.activeSpeechSurface() != CompanionSpeechSurface::desktopConversation)
            co_return true;
        const SpeechClipPlayer* clip = m_parts.speechPlayer ? m_parts.speechPlayer->audioPlayer() : nullptr;
        if (!clip || !clip->isPlaying())
            co_return true;
        if (secondsSince(start) >= timeout)
            co_return true;
        co_await context.sleepTolerant(onboardingSeconds(pollSeconds));
    }
}

} // namespace plumora
