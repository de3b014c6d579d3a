#pragma once

#include "PlumoraApp/Menu/PlumoraOnboardingFlow.h"
#include "PlumoraAppSupport/Task.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace plumora {

class AppStatusModel;
class DesktopStageModel;
class OnboardingChoreographyHelpers;
class OnboardingLinePresenter;
class OnboardingSession;
class OnboardingStageChoreography;
struct CompanionExtendedOnboardingCopy;

// The narrator's story while the sleeping companion comes down on its cloud: the lines one after
// another as the narrator's subtitle, each voiced in turn (an unvoiced one stays 4 s), the
// companion drifting with its cloud, and the drop onto the floor after the second line. The
// stage's skip ends the story early, with a quick drop when none has begun. Main thread.
class OnboardingNarratorArrival
{
public:
    static constexpr auto narratorTitle = "narrator";
    static constexpr double defaultDropStartLift = 620;

    // A line of the story and when it comes, in seconds from the start of the narration.
    struct Cue
    {
        double offset = 0;
        QString line;
        friend bool operator==(const Cue&, const Cue&) = default;
    };

    struct Parts
    {
        OnboardingSession& session;
        DesktopStageModel& stage;
        AppStatusModel& status;
        OnboardingLinePresenter& lines;
        OnboardingStageChoreography& choreography;
        OnboardingChoreographyHelpers& helpers;
    };

    explicit OnboardingNarratorArrival(const Parts& parts) : m_parts(parts) {}

    // The first five lines at the companion's fixed offsets, the empty ones left out.
    static std::vector<Cue> narratorCues(const QString& companionID, const QStringList& lines);
    // When the drop begins, from the cues (and the recording's length, when there is one).
    static double dropMoment(const std::vector<Cue>& cues, std::optional<double> recordingSeconds);

    // True when the run of `generation` is still current at the end.
    QCoro::Task<bool> playExtendedNarratorArrival(TaskContext context,
                                                  const CompanionExtendedOnboardingCopy& copy,
                                                  QStringList lines, PlumoraOnboardingPhase phase,
                                                  std::optional<double> dropStartLift,
                                                  bool driftCompanionWithCloud, bool partCloudsForDrop,
                                                  std::uint64_t generation);

private:
    bool current(const TaskContext& context, std::uint64_t generation) const;
    void presentNarratorLine(PlumoraOnboardingPhase phase, const QString& line);

    Parts m_parts;
};

} // namespace plumora
