#include "PlumoraApp/Onboarding/OnboardingNarratorArrival.h"

#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Onboarding/CompanionExtendedOnboardingCopy.h"
#include "PlumoraApp/Onboarding/OnboardingChoreographyHelpers.h"
#include "PlumoraApp/Onboarding/OnboardingLinePresenter.h"
#include "PlumoraApp/Onboarding/OnboardingSession.h"
#include "PlumoraApp/Onboarding/OnboardingStageChoreography.h"
#include "PlumoraApp/Settings/AppStatusModel.h"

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

    // The story is voiced line by line; the drop comes after the second.
    bool dropStarted = false;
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

    if (session.narratorSkipRequested && !dropStarted) {
        partClouds();
        auto quickDrop =
            m_parts.choreography.playExtendedArrivalCloudDrop(context, generation, startLift, true);
        co_await quickDrop;
        if (!current(context, generation))
            co_return false;
        session.narratorSkipRequested = false;
        session.setNarratorSubtitle(std::nullopt);
        co_return true;
    }
    session.narratorSkipRequested = false;
    session.setNarratorSubtitle(std::nullopt);
    co_return current(context, generation);
}

} // namespace plumora
