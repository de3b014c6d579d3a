#pragma once

#include "PlumoraApp/Onboarding/Beats/OnboardingVoiceHotkeyBeat.h"
#include "PlumoraAppSupport/Task.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace plumora {

class CompanionSceneModel;
class CompanionSpeechController;
class CompanionViewTransaction;
class DesktopStageModel;
class OnboardingChoreographyHelpers;
class OnboardingCompanionMovement;
class OnboardingLinePresenter;
class OnboardingNarratorArrival;
class OnboardingPostAuthIntro;
class OnboardingSession;
class OnboardingStageChoreography;
class UserStateModel;
class WakeWordListening;

// The replay for someone signed in, once the companion stands on the desktop: the companion high
// up, the narrated arrival (or a pause), then the ending the continuation after a sign-in shares:
// the intro lines and the park on the voice hint. Every step after a wait first checks that the
// run is still the current one and ends silently when it is not. Main thread.
class OnboardingReplayRun
{
public:
    struct Parts
    {
        OnboardingSession& session;
        OnboardingCompanionMovement& movement;
        CompanionSceneModel& scene;
        DesktopStageModel& stage;
        CompanionSpeechController& speech;
        const UserStateModel& userState;
        WakeWordListening& wakeWord;
        OnboardingLinePresenter& lines;
        OnboardingChoreographyHelpers& helpers;
        OnboardingStageChoreography& choreography;
        OnboardingNarratorArrival& narrator;
        OnboardingVoiceHotkeyBeat& hotkey;
        OnboardingPostAuthIntro& postAuthIntro;
        CompanionViewTransaction& viewTransaction;
    };

    explicit OnboardingReplayRun(const Parts& parts) : m_parts(parts) {}

    // The whole script in one go: the arrival, the intro lines, the microphone and the voice hint
    // it parks on. True when it parked, false when superseded.
    QCoro::Task<bool> runOnboardingV2(TaskContext context, std::uint64_t generation);
    // The intro with the zuva poses when the scene has them, else line by line. `forUser` is the
    // continuation's user: the companion is brought down for the chat first, and the lines end
    // at the first step after which someone else (or nobody) is signed in. False when
    // superseded.
    QCoro::Task<bool> speakIntroLines(TaskContext context, QStringList lines, QString companionName,
                                      std::optional<QString> forUser, std::uint64_t generation);
    // The microphone, the voice hint and no run left: the onboarding waits for the voice hotkey.
    QCoro::Task<bool> parkOnVoiceHotkeyHint(TaskContext context, QString companionName,
                                            std::optional<QString> lastLine, std::optional<QString> forUser,
                                            std::uint64_t generation);

private:
    bool isCurrent(const TaskContext& context, std::uint64_t generation) const;
    // Current, and for the continuation its user still signed in.
    bool isCurrentFor(const TaskContext& context, const std::optional<QString>& forUser,
                      std::uint64_t generation) const;
    bool sceneHasIntroPoses() const;
    // The intro lines one after the other with the pack's talking loops; the hint joins the last.
    QCoro::Task<bool> presentIntroLinesOneByOne(TaskContext context, QStringList lines,
                                                std::vector<OnboardingIntroVoicePreload> preloads,
                                                QString companionName, std::optional<QString> forUser,
                                                std::uint64_t generation);

    Parts m_parts;
};

} // namespace plumora
