#include "PlumoraApp/Onboarding/Beats/OnboardingNarratorArrival.h"

#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingChoreographyHelpers.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingLinePresenter.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingStageChoreography.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingSession.h"
#include "PlumoraApp/Onboarding/Values/CompanionExtendedOnboardingCopy.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraPlatformKit/Speech/SpeechAudioPlayer.h"

#include <QFile>
#include <QPointer>

#include <algorithm>
#include <array>
#include <chrono>

// Every awaited task is built in a statement of its own: GCC 12 destroys the temporaries of a
// co_await operand twice.

namespace plumora {

namespace {

constexpr std::array<double, 5> zuvaOffsets{0, 10.5, 18.5, 24.5, 27.5};
constexpr std::array<double, 5> otherOffsets{0, 11.79, 20.48, 27.16, 30.23};

Duration narratorSeconds(double seconds)
{
    return std::max(std::chrono::ceil<Duration>(std::chrono::duration<double>(seconds)), Duration(1));
}

} // namespace

std::vector<OnboardingNarratorArrival::Cue>
OnboardingNarratorArrival::narratorCues(const QString& companionID, const QStringList& lines)
{
    const std::array<double, 5>& offsets = companionID == QStringLiteral("zuva") ? zuvaOffsets : otherOffsets;
    std::vector<Cue> cues;
    for (std::size_t slot = 0; slot < offsets.size(); ++slot) {
        const QString line = qsizetype(slot) < lines.size() ? lines.at(qsizetype(slot)) : QString();
        // Only a line without any character is left out; one of spaces stays.
        if (!line.isEmpty())
            cues.push_back({.offset = offsets.at(slot), .line = line});
    }
    return cues;
}

double OnboardingNarratorArrival::dropMoment(const std::vector<Cue>& cues,
                                             std::optional<double> recordingSeconds)
{
    double moment = 0;
    if (cues.size() >= 3)
        moment = cues[1].offset + 0.55 * (cues[2].offset - cues[1].offset);
    else if (cues.size() == 2)
        moment = cues[1].offset + 0.55 * 6;
    else
        moment = recordingSeconds ? *recordingSeconds / 2 : 0.1;
    return std::max(moment, 0.1);
}

bool OnboardingNarratorArrival::current(const TaskContext& context, std::uint64_t generation) const
{
    return m_parts.session.generation == generation && !context.isCancelled() &&
           !m_parts.session.task.isCancelled();
}

std::unique_ptr<SpeechClipPlayer>
OnboardingNarratorArrival::openNarration(const CompanionExtendedOnboardingCopy& copy) const
{
    if (!copy.narratorAudioURL || !m_parts.narrationPlayer)
        return nullptr;
    QFile file(copy.narratorAudioURL->toLocalFile());
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    try {
        return m_parts.narrationPlayer->makePlayer(file.readAll());
    } catch (const DecodeError&) {
        // Told as in voice mode instead.
        return nullptr;
    }
}

void OnboardingNarratorArrival::fadeNarrationOut(SpeechClipPlayer& player, double seconds)
{
    const float from = player.volume();
    const double start = std::chrono::duration<double>(m_parts.clock.monotonicNow()).count();
    startTask(m_parts.clock, &player, QStringLiteral("narration fade"),
              [this, player = QPointer<SpeechClipPlayer>(&player), from, start,
               seconds](TaskContext context) -> QCoro::Task<> {
                  while (player) {
                      const double now = std::chrono::duration<double>(m_parts.clock.monotonicNow()).count();
                      const double progress = std::clamp((now - start) / seconds, 0.0, 1.0);
                      player->setVolume(float(double(from) * (1 - progress)));
                      if (progress >= 1)
                          co_return;
                      const bool cancelled = co_await context.sleepTolerant(narratorSeconds(1.0 / 30));
                      if (cancelled)
                          co_return;
                  }
              });
}

QCoro::Task<bool> OnboardingNarratorArrival::playRecordedNarration(
    TaskContext context, SpeechClipPlayer& player, std::vector<Cue> cues, PlumoraOnboardingPhase phase,
    double startLift, bool driftCompanionWithCloud, bool partCloudsForDrop, std::uint64_t generation,
    bool& dropStarted)
{
    OnboardingSession& session = m_parts.session;
    Clock& clock = context.clock();
    player.setVolume(1.0f);
    player.play();
    // Every time is the clock's since the recording began, not the player's position.
    const Duration started = clock.monotonicNow();
    const auto elapsed = [&] {
        return std::chrono::duration<double>(clock.monotonicNow() - started).count();
    };
    const double duration = player.duration();
    const double drop = m_parts.lines.onboardingRuntimeDuration(
        dropMoment(cues, duration > 0 ? std::optional(duration) : std::nullopt));
    m_parts.helpers.revealArrivalCompanionWithFade(1.45, generation);
    TaskHandle drift;
    if (driftCompanionWithCloud)
        drift = m_parts.helpers.startPreAuthCloudPerchCompanionDrift(generation);
    const auto beginDrop = [&] {
        drift.cancel();
        drift = {};
        if (partCloudsForDrop)
            session.setCloudsParted(true);
    };
    TaskHandle dropTask;
    for (const Cue& cue : cues) {
        for (;;) {
            if (!current(context, generation)) {
                drift.cancel();
                player.stop();
                co_return false;
            }
            if (session.narratorSkipRequested)
                break;
            if (elapsed() >= m_parts.lines.onboardingRuntimeDuration(cue.offset)) {
                presentNarratorLine(phase, cue.line);
                break;
            }
            if (!dropStarted && elapsed() >= drop) {
                beginDrop();
                // The drop runs beside the story, which goes on with its lines.
                dropTask = startTask(clock, &session, QStringLiteral("narrator cloud drop"),
                                     [this, generation, startLift](TaskContext dropping) -> QCoro::Task<> {
                                         auto falling = m_parts.choreography.playExtendedArrivalCloudDrop(
                                             dropping, generation, startLift, false);
                                         co_await falling;
                                     });
                dropStarted = true;
            }
            co_await context.sleepTolerant(narratorSeconds(0.05));
        }
        if (session.narratorSkipRequested)
            break;
    }
    while (!session.narratorSkipRequested && current(context, generation) && player.isPlaying()) {
        if (!dropStarted && elapsed() >= drop) {
            beginDrop();
            auto falling =
                m_parts.choreography.playExtendedArrivalCloudDrop(context, generation, startLift, false);
            co_await falling;
            if (!current(context, generation)) {
                player.stop();
                co_return false;
            }
            dropStarted = true;
        }
        co_await context.sleepTolerant(narratorSeconds(0.08));
    }
    if (dropTask)
        co_await context.join(dropTask);
    drift.cancel();
    if (!current(context, generation)) {
        player.stop();
        co_return false;
    }
    co_return true;
}

void OnboardingNarratorArrival::presentNarratorLine(PlumoraOnboardingPhase phase, const QString& line)
{
    m_parts.session.setPresentation({.phase = phase,
                                     .title = QString::fromLatin1(narratorTitle),
                                     .body = line,
                                     .instruction = std::nullopt});
    m_parts.stage.setDesktopPresenceMessage(std::nullopt);
    m_parts.session.setNarratorSubtitle(line);
    m_parts.status.setStatusMessage(QString::fromLatin1(narratorTitle));
}

QCoro::Task<bool> OnboardingNarratorArrival::playExtendedNarratorArrival(
    TaskContext context, const CompanionExtendedOnboardingCopy& copy, QStringList lines,
    PlumoraOnboardingPhase phase, std::optional<double> dropStartLift, bool driftCompanionWithCloud,
    bool partCloudsForDrop, std::uint64_t generation)
{
    OnboardingSession& session = m_parts.session;
    const std::vector<Cue> cues = narratorCues(copy.companionID, lines);
    const double startLift = dropStartLift.value_or(defaultDropStartLift);
    const auto partClouds = [&] {
        if (partCloudsForDrop)
            session.setCloudsParted(true);
    };

    bool dropStarted = false;
    const std::unique_ptr<SpeechClipPlayer> recording = openNarration(copy);
    if (recording) {
        auto recorded =
            playRecordedNarration(context, *recording, cues, phase, startLift, driftCompanionWithCloud,
                                  partCloudsForDrop, generation, dropStarted);
        if (!co_await recorded)
            co_return false;
    } else {
        auto voiced = playVoicedNarration(context, cues, phase, startLift, driftCompanionWithCloud,
                                          partCloudsForDrop, generation, dropStarted);
        if (!co_await voiced)
            co_return false;
    }

    if (session.narratorSkipRequested && !dropStarted) {
        partClouds();
        if (recording)
            fadeNarrationOut(*recording, 0.2);
        auto quickDrop =
            m_parts.choreography.playExtendedArrivalCloudDrop(context, generation, startLift, true);
        co_await quickDrop;
        const bool stillCurrent = current(context, generation);
        if (stillCurrent) {
            session.narratorSkipRequested = false;
            session.setNarratorSubtitle(std::nullopt);
        }
        if (recording)
            recording->stop();
        co_return stillCurrent;
    }
    session.narratorSkipRequested = false;
    session.setNarratorSubtitle(std::nullopt);
    if (recording)
        recording->stop();
    co_return current(context, generation);
}

QCoro::Task<bool> OnboardingNarratorArrival::playVoicedNarration(
    TaskContext context, std::vector<Cue> cues, PlumoraOnboardingPhase phase, double startLift,
    bool driftCompanionWithCloud, bool partCloudsForDrop, std::uint64_t generation, bool& dropStarted)
{
    OnboardingSession& session = m_parts.session;
    const auto partClouds = [&] {
        if (partCloudsForDrop)
            session.setCloudsParted(true);
    };
    // The story is voiced line by line; the drop comes after the second.
    m_parts.helpers.revealArrivalCompanionWithFade(1.45, generation);
    TaskHandle drift;
    if (driftCompanionWithCloud)
        drift = m_parts.helpers.startPreAuthCloudPerchCompanionDrift(generation);
    for (std::size_t index = 0; index < cues.size(); ++index) {
        if (!current(context, generation)) {
            drift.cancel();
            co_return false;
        }
        if (session.narratorSkipRequested)
            break;
        if (index == 1) {
            drift.cancel();
            drift = {};
            partClouds();
            dropStarted = true;
        }
        presentNarratorLine(phase, cues[index].line);
        OnboardingLine line{.phase = phase,
                            .title = QString::fromLatin1(narratorTitle),
                            .body = cues[index].line,
                            .abortCondition = [&session] { return session.narratorSkipRequested; },
                            .generation = generation};
        auto voicing = m_parts.lines.playOnboardingLineVoiceIfAvailable(context, line, 3.0);
        const OnboardingLinePresenter::OnboardingLineVoiceOutcome outcome = co_await voicing;
        if (outcome == OnboardingLinePresenter::OnboardingLineVoiceOutcome::aborted) {
            if (!current(context, generation)) {
                drift.cancel();
                co_return false;
            }
            break;
        }
        if (outcome == OnboardingLinePresenter::OnboardingLineVoiceOutcome::unavailable)
            co_await context.sleepTolerant(narratorSeconds(session.suppressVoicePlayback ? 0.25 : 4.0));
        if (index == 1) {
            partClouds();
            auto drop =
                m_parts.choreography.playExtendedArrivalCloudDrop(context, generation, startLift, false);
            co_await drop;
            if (!current(context, generation))
                co_return false;
        }
    }
    drift.cancel();
    co_return true;
}

} // namespace plumora
