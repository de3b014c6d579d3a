#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraApp/Menu/PlumoraOnboardingFlow.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCompanionKit/Semantics/CompanionConversationState.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace plumora {

class AppSettingsModel;
class AppStatusModel;
class CompanionPlaybackModel;
class CompanionSceneModel;
class CompanionSpeechController;
class CompanionSpeechPlaybackController;
class DesktopChatModel;
class DesktopStageModel;
class OnboardingSession;

// One scripted line of the onboarding, as a beat hands it over.
struct OnboardingLine
{
    PlumoraOnboardingPhase phase = PlumoraOnboardingPhase::idle;
    QString title; // also the status line
    QString body;  // shown in the presence bubble and spoken
    std::optional<QString> instruction;
    std::optional<PlumoraOnboardingHighlightTarget> highlight; // none clears the highlight
    // Started with the line; also the base of the talking pose.
    std::optional<CompanionAnimationPlayback> playback;
    // The least time the line stays when it is not voiced; a voiced line lasts as its speech.
    double minimumDuration = 0;
    // Prepared audio of the line: a file, or bytes already in memory (tried first).
    std::optional<QString> localVoiceAudioPath;
    std::optional<QByteArray> preloadedVoiceAudioData;
    std::optional<CompanionConversationState> conversationState;
    double postLinePause = 0;
    // Switched to `settleAfter` seconds into the line (0: never).
    std::optional<CompanionAnimationPlayback> settlePlayback;
    double settleAfter = 0;
    // Asked repeatedly; true ends the line early.
    std::function<bool()> abortCondition;
    // The generation of the run that shows the line.
    std::uint64_t generation = 0;
};

// Puts onboarding lines on screen and in the companion's voice: publishes the line, voices it
// from prepared bytes, a prepared file or synthesis (one retry), then holds it for its time and
// a pause. Every wait runs in short slices that test whether the run is still current and the
// beat's abort condition, so a superseded or aborted line ends within 0.08 s. Main thread.
class OnboardingLinePresenter
{
public:
    enum class OnboardingLineVoiceOutcome { played, unavailable, aborted };

    static constexpr double pollSeconds = 0.08;
    static constexpr double retryGapSeconds = 0.45;
    static constexpr double voicedLineLingerSeconds = 0.12;

    struct Parts
    {
        OnboardingSession& session;
        DesktopStageModel& stage;
        AppStatusModel& status;
        CompanionSceneModel& scene;
        CompanionPlaybackModel& playback;
        CompanionSpeechController& speech;
        // The speech player whose clip the waits watch; none: speech ends at once.
        const CompanionSpeechPlaybackController* speechPlayer;
        const AppSettingsModel& settings;
        const DesktopChatModel& desktopChat;
    };

    explicit OnboardingLinePresenter(const Parts& parts) : m_parts(parts) {}

    // True when the line was shown and held for its time; false when its run was superseded or
    // the abort condition fired, and the beat does not go on.
    QCoro::Task<bool> presentOnboardingLine(TaskContext context, OnboardingLine line);
    // Voices the body through synthesis, with one retry after 0.45 s.
    QCoro::Task<OnboardingLineVoiceOutcome> playOnboardingLineVoiceIfAvailable(TaskContext context,
                                                                               const OnboardingLine& line,
                                                                               double minimumDuration);
    // Synthesis may be tried: voice replies on, not the automation run, not muted, and the
    // companion has a voice.
    bool onboardingCanAttemptVoicePlayback() const;
    // The line's scripted duration as this run waits it.
    double onboardingRuntimeDuration(double seconds) const;
    // Voices the body from prepared audio; `started` hears its length in seconds once it plays
    // (the caller's choreography that follows the recording).
    QCoro::Task<OnboardingLineVoiceOutcome>
    playOnboardingLineLocalVoiceIfAvailable(TaskContext context, const OnboardingLine& line,
                                            QByteArray audioData, double minimumDuration,
                                            std::function<void(double audioSeconds)> started = {});
    // Sleeps in slices of at most 0.08 s; false once the run is superseded or the line aborted.
    QCoro::Task<bool> sleepOnboardingLineInterval(TaskContext context, double seconds,
                                                  const OnboardingLine& line);
    // The output volume is at (or below) silence.
    bool muted() const;

private:
    QCoro::Task<bool> waitForOnboardingSpeechToFinish(TaskContext context, const OnboardingLine& line,
                                                      double timeout);
    void publish(const OnboardingLine& line);
    void startSettle(const OnboardingLine& line);
    void apply(const CompanionAnimationPlayback& playback);
    // The run is current: its generation holds and neither its task nor the session's run was
    // cancelled. A cancelled sleep returns at once, so every wait tests this before each slice.
    bool runIsCurrent(const TaskContext& context, std::uint64_t generation) const;
    bool aborted(const TaskContext& context, const OnboardingLine& line) const;
    void stopSpeech();
    double secondsSince(Duration start) const;
    double loadedAudioSeconds() const;

    Parts m_parts;
};

} // namespace plumora
