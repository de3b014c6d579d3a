#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraAppSupport/Task.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace plumora {

class DesktopStageModel;
class OnboardingLinePresenter;
class OnboardingSession;
struct CompanionOnboardingScript;

// The radial menu's buttons the tour speaks about, in the order it does.
enum class RadialTourBeat { chat, camera, nook, mute };

// The tour of the radial menu round the companion: it asks the user to open the menu, waits for
// it without a limit, then speaks one line for each of four buttons while the stage highlights
// it. A beat's hook, when given, gets the beat and its line's estimated time and may answer the
// pose the line is spoken in. Main thread.
class OnboardingRadialTour
{
public:
    static constexpr double menuPollSeconds = 0.1;

    using BeatChoreography =
        std::function<std::optional<CompanionAnimationPlayback>(RadialTourBeat beat, double lineSeconds)>;

    struct Parts
    {
        OnboardingSession& session;
        OnboardingLinePresenter& lines;
        const DesktopStageModel& stage;
    };

    explicit OnboardingRadialTour(const Parts& parts) : m_parts(parts) {}

    // True once all four beats were spoken; false as soon as the run is superseded. Leaves the
    // tour's last line, its highlight on the mute button and the menu as they are.
    QCoro::Task<bool> runOnboardingRadialTour(TaskContext context, CompanionOnboardingScript script,
                                              BeatChoreography beatChoreography, std::uint64_t generation);

private:
    bool current(const TaskContext& context, std::uint64_t generation) const;

    Parts m_parts;
};

} // namespace plumora
