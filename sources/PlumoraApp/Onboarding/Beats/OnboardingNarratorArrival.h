#pragma once

#include "PlumoraApp/Menu/PlumoraOnboardingFlow.h"
#include "PlumoraAppSupport/Task.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace plumora {

class AppStatusModel;
class Clock;
class DesktopStageModel;
class OnboardingChoreographyHelpers;
class OnboardingLinePresenter;
class OnboardingSession;
class OnboardingStageChoreography;
class SpeechAudioPlayer;
class SpeechClipPlayer;
struct CompanionExtendedOnboardingCopy;

// The narrator's story while the sleeping companion comes down on its cloud, the companion
// drifting with its cloud meanwhile. With the pack's narration recording, the recording plays and
// the lines come as the narrator's subtitle at their offsets, the drop at its moment beside them;
// without one, each line is voiced in turn (an unvoiced one stays 4 s) and the drop comes after
// the second. The stage's skip ends the story early, with a quick drop when none has begun (the
// recording fading out). Main thread.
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
        Clock& clock;
        // Plays the pack's narration recording; none without an audio device.
        SpeechAudioPlayer* narrationPlayer = nullptr;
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
    // A player over the copy's recording; none when there is none or it cannot be opened.
    std::unique_ptr<SpeechClipPlayer> openNarration(const CompanionExtendedOnboardingCopy& copy) const;
    // The recording mode up to the ending; `dropStarted` says whether a drop began.
    QCoro::Task<bool> playRecordedNarration(TaskContext context, SpeechClipPlayer& player,
                                            std::vector<Cue> cues, PlumoraOnboardingPhase phase,
                                            double startLift, bool driftCompanionWithCloud,
                                            bool partCloudsForDrop, std::uint64_t generation,
                                            bool& dropStarted);
    // The voice mode up to the ending.
    QCoro::Task<bool> playVoicedNarration(TaskContext context, std::vector<Cue> cues,
                                          PlumoraOnboardingPhase phase, double startLift,
                                          bool driftCompanionWithCloud, bool partCloudsForDrop,
                                          std::uint64_t generation, bool& dropStarted);
    // Steps the recording's volume down to silence over `seconds` on the clock.
    void fadeNarrationOut(SpeechClipPlayer& player, double seconds);

    Parts m_parts;
};

} // namespace plumora
