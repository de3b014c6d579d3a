#pragma once

#include "PlumoraApp/Menu/PlumoraOnboardingFlow.h"
#include "PlumoraAppSupport/Task.h"

#include <QObject>

#include <cstdint>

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
class OnboardingCompanionMovement;
class OnboardingReplayRun;
class OnboardingSession;
class PlacementModel;
class UserStateModel;
class WakeWordListening;

// The two runs: the replay of the whole onboarding and the continuation after a sign-in. Each
// prepares the desktop, waits up to 12 s for the companion to stand on it, then hands over to the
// onboarding's beats: the doru family's own script, or the replay's arrival and the intro lines
// and voice hint both runs end on. Every step after a wait first checks that the run is still the current one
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
        // What the runs play once the companion stands ready.
        OnboardingReplayRun& replay;
        // The doru family's script after the sign-in, which also replays its break-in.
        DoruPostAuthContinuation& doru;
    };

    explicit OnboardingRuns(const Parts& parts, QObject* parent = nullptr);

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

    Parts m_parts;
};

} // namespace plumora
