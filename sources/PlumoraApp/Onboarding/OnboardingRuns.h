#pragma once

#include "PlumoraApp/Menu/PlumoraOnboardingFlow.h"
#include "PlumoraApp/Onboarding/OnboardingVoiceHotkeyBeat.h"
#include "PlumoraAppSupport/Task.h"

#include <QObject>

#include <cstdint>
#include <optional>
#include <vector>

namespace plumora {

class AccessModel;
class AppStatusModel;
class CompanionActivation;
class CompanionPack;
class CompanionPackSelection;
class CompanionSceneModel;
class CompanionSpeechController;
class DesktopCameraController;
class DesktopChatModel;
class DesktopChatRouter;
class DesktopInteractionController;
class DesktopStageModel;
class DoruPostAuthContinuation;
class CompanionPlaybackModel;
class CompanionViewTransaction;
class OnboardingChoreographyHelpers;
class OnboardingCompanionMovement;
class OnboardingLinePresenter;
class OnboardingNarratorArrival;
class OnboardingPostAuthIntro;
class OnboardingSession;
class OnboardingStageChoreography;
class OnboardingVoiceHotkeyBeat;
class PlacementModel;
class UserStateModel;
class WakeWordListening;

// The two runs: the replay of the whole onboarding and the continuation after a sign-in. Each
// prepares the desktop, waits up to 12 s for the companion to stand on it, then hands over to the
// onboarding's beats. Every step after a wait first checks that the run is still the current one
// (and, for the continuation, that the same user is signed in) and ends silently when it is not.
// Main thread.
class OnboardingRuns : public QObject
{
    Q_OBJECT

public:
    static constexpr double readinessPollSeconds = 0.1;
    static constexpr double setupTimeoutSeconds = 12;
    static constexpr qint64 desktopHoldSeconds = 240;

    struct Parts
    {
        OnboardingSession& session;
        OnboardingCompanionMovement& movement;
        const AccessModel& access;
        CompanionSceneModel& scene;
        CompanionPackSelection& packSelection;
        CompanionActivation& companionActivation;
        PlacementModel& placement;
        DesktopStageModel& stage;
        AppStatusModel& status;
        DesktopChatModel& desktopChat;
        DesktopChatRouter& chatRouter;
        CompanionSpeechController& speech;
        DesktopInteractionController& interaction;
        const UserStateModel& userState;
        WakeWordListening& wakeWord;
        // The camera's overlay is put away before a run takes the desktop.
        DesktopCameraController& camera;
        // The beats the runs play once the companion stands ready.
        OnboardingLinePresenter& lines;
        OnboardingChoreographyHelpers& helpers;
        OnboardingStageChoreography& choreography;
        OnboardingNarratorArrival& narrator;
        OnboardingVoiceHotkeyBeat& hotkey;
        OnboardingPostAuthIntro& postAuthIntro;
        // The doru family's script after the sign-in, which also replays its break-in.
        DoruPostAuthContinuation& doru;
        CompanionPlaybackModel& playback;
        CompanionViewTransaction& viewTransaction;
    };

    explicit OnboardingRuns(const Parts& parts, QObject* parent = nullptr);

    // The whole script in one go for someone signed in: the companion high up, the narrated
    // arrival (or a pause), its intro lines, the microphone and the voice hint it parks on. True
    // when it parked, false when superseded.
    QCoro::Task<bool> runOnboardingV2(TaskContext context, std::uint64_t generation);
    // The whole onboarding for the selected companion.
    QCoro::Task<> runCompanionOnboarding(TaskContext context, PlumoraOnboardingTrigger trigger,
                                         std::uint64_t generation);
    // What follows the sign-in of `userKey` for a companion met before it.
    QCoro::Task<> runPostAuthOnboardingContinuation(TaskContext context, CompanionPack pack, QString userKey,
                                                    std::uint64_t generation);

Q_SIGNALS:
    // The shell closes the menu panel.
    void menuPanelCloseRequested();

private:
    enum class CompanionWait { ready, superseded, timedOut };

    void prepareDesktop(const CompanionPack& pack);
    // Ends once the companion stands ready, the run stopped being current, or the 12 s ran out
    // (then the time-out is shown and the run is over).
    QCoro::Task<CompanionWait> waitForCompanion(TaskContext context, QString packID, QString companionName,
                                                std::uint64_t generation);
    bool companionReady(const QString& packID) const;
    bool isCurrent(const TaskContext& context, std::uint64_t generation) const;
    bool isSameUser(const QString& userKey) const;
    void endWithMessage(const QString& title, const QString& body, const QString& status);
    // The intro lines one after the other with the pack's talking loops; the hint joins the last.
    QCoro::Task<bool> presentIntroLinesOneByOne(TaskContext context, QStringList lines,
                                                std::vector<OnboardingIntroVoicePreload> preloads,
                                                QString companionName, std::uint64_t generation);
    // The intro with the zuva poses when the scene has them, else line by line (after the
    // companion was brought down when `stageFirst`).
    QCoro::Task<bool> speakIntroLines(TaskContext context, QStringList lines, QString companionName,
                                      bool stageFirst, std::uint64_t generation);
    // The microphone, the voice hint and no run left: the onboarding waits for the voice hotkey.
    QCoro::Task<bool> parkOnVoiceHotkeyHint(TaskContext context, QString companionName,
                                            std::optional<QString> lastLine, std::uint64_t generation);
    bool sceneHasIntroPoses() const;

    Parts m_parts;
};

} // namespace plumora
