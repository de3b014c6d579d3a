#include "PlumoraApp/Onboarding/Values/OnboardingRadialTour.h"

#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingLinePresenter.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingSession.h"
#include "PlumoraApp/Onboarding/Values/CompanionOnboardingScript.h"
#include "PlumoraApp/Onboarding/Values/OnboardingLineText.h"

#include <array>
#include <chrono>

// Every awaited task is built in a statement of its own: GCC 12 destroys the temporaries of a
// co_await operand twice.

namespace plumora {

namespace {

OnboardingLine tourLine(const OnboardingSpokenLine& spoken, PlumoraOnboardingPhase phase,
                        bool withInstruction, PlumoraOnboardingHighlightTarget highlight,
                        const std::optional<CompanionAnimationPlayback>& playback, std::uint64_t generation)
{
    OnboardingLine line;
    line.phase = phase;
    line.title = spoken.title;
    line.body = spoken.body;
    line.instruction = withInstruction ? spoken.instruction : std::nullopt;
    line.highlight = highlight;
    line.playback = playback;
    line.minimumDuration = estimatedOnboardingSpeechDuration(spoken.body);
    line.postLinePause = 0.12;
    line.generation = generation;
    return line;
}

} // namespace

bool OnboardingRadialTour::current(const TaskContext& context, std::uint64_t generation) const
{
    return m_parts.session.generation == generation && !context.isCancelled();
}

QCoro::Task<bool> OnboardingRadialTour::runOnboardingRadialTour(TaskContext context,
                                                                CompanionOnboardingScript script,
                                                                BeatChoreography beatChoreography,
                                                                std::uint64_t generation)
{
    if (!current(context, generation))
        co_return false;
    const OnboardingLine opening =
        tourLine(script.openOrbit, PlumoraOnboardingPhase::openRadialMenu, true,
                 PlumoraOnboardingHighlightTarget::desktopCompanion, std::nullopt, generation);
    auto asking = m_parts.lines.presentOnboardingLine(context, opening);
    if (!co_await asking)
        co_return false;

    // However long it takes: the user opens the menu or another run takes over.
    while (!m_parts.stage.desktopActionMenuVisible()) {
        if (!current(context, generation))
            co_return false;
        co_await context.sleepTolerant(std::chrono::milliseconds(qint64(menuPollSeconds * 1000)));
    }
    if (!current(context, generation))
        co_return false;
    const OnboardingLine found =
        tourLine(script.orbitFound, PlumoraOnboardingPhase::radialTour, false,
                 PlumoraOnboardingHighlightTarget::desktopCompanion, std::nullopt, generation);
    auto finding = m_parts.lines.presentOnboardingLine(context, found);
    if (!co_await finding)
        co_return false;

    const std::array<std::pair<RadialTourBeat, PlumoraOnboardingHighlightTarget>, 4> beats{
        {{RadialTourBeat::chat, PlumoraOnboardingHighlightTarget::radialChat},
         {RadialTourBeat::camera, PlumoraOnboardingHighlightTarget::radialCamera},
         {RadialTourBeat::nook, PlumoraOnboardingHighlightTarget::radialNook},
         {RadialTourBeat::mute, PlumoraOnboardingHighlightTarget::radialMute}}};
    for (const auto& [beat, target] : beats) {
        const OnboardingSpokenLine& spoken = beat == RadialTourBeat::chat     ? script.chat
                                             : beat == RadialTourBeat::camera ? script.camera
                                             : beat == RadialTourBeat::nook   ? script.nook
                                                                              : script.mute;
        // The hook hears the unscaled estimate, before this beat tests its run.
        const std::optional<CompanionAnimationPlayback> playback =
            beatChoreography ? beatChoreography(beat, estimatedOnboardingSpeechDuration(spoken.body))
                             : std::nullopt;
        if (!current(context, generation))
            co_return false;
        const OnboardingLine line =
            tourLine(spoken, PlumoraOnboardingPhase::radialTour, false, target, playback, generation);
        auto speaking = m_parts.lines.presentOnboardingLine(context, line);
        if (!co_await speaking)
            co_return false;
    }
    co_return true;
}

} // namespace plumora
