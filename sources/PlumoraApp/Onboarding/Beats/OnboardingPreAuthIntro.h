#pragma once

#include "PlumoraApp/Desktop/Interaction/DesktopPreAuthIntroTaps.h"
#include "PlumoraAppSupport/Task.h"

#include <QObject>
#include <QString>

#include <cstdint>

namespace plumora {

class AccessModel;
class AccountModel;
class AppStatusModel;
class CompanionActivation;
class CompanionPack;
class CompanionPackSelection;
class CompanionPlaybackModel;
class CompanionSceneModel;
class CompanionSpeechController;
class CompanionViewTransaction;
class DesktopChatModel;
class DesktopInteractionController;
class DesktopStageModel;
class DoruBreakIn;
class MenuRoutingModel;
class OnboardingChoreographyHelpers;
class OnboardingCompanionMovement;
class OnboardingLinePresenter;
class OnboardingNarratorArrival;
class OnboardingSession;
class OnboardingStageChoreography;
class OnboardingWakeGreeting;
class PlacementModel;
class ScreenProvider;
class WakeWordListening;
struct CompanionExtendedOnboardingCopy;

// The first meeting before any account exists, for a companion confirmed in the picker: it comes
// down from the clouds while the narrator tells its story, lies asleep on the floor, grumbles at
// the first tap and wakes at the second, greets the person, and then the panel opens on the
// sign-in form (or, for someone already signed in, the onboarding goes on). A scene that is not
// ready in 12 s skips to the sign-in. Main thread.
class OnboardingPreAuthIntro : public QObject, public DesktopPreAuthIntroTaps
{
    Q_OBJECT

public:
    // What the woken companion says first (U+2026 is the one ellipsis character).
    static constexpr auto greetingLine =
        "woah where am I? I was just having the most wonderful dream i was in a field full of "
        "strawberries and chocolate shakes\u2026 wait, who are you?";
    static constexpr auto nudgedBody = "zzz...";
    static constexpr auto nudgedInstruction = "hmm looks like that didn't work, try tapping again?";
    static constexpr double sceneWaitSeconds = 12;
    static constexpr double pollSeconds = 0.1;
    static constexpr double perchLift = 430;

    struct Parts
    {
        Clock& clock;
        OnboardingSession& session;
        DesktopStageModel& stage;
        AppStatusModel& status;
        CompanionSceneModel& scene;
        CompanionPlaybackModel& playback;
        CompanionPackSelection& packSelection;
        CompanionActivation& companionActivation;
        PlacementModel& placement;
        DesktopInteractionController& interaction;
        DesktopChatModel& desktopChat;
        CompanionSpeechController& speech;
        MenuRoutingModel& menu;
        AccessModel& access;
        AccountModel& account;
        WakeWordListening& wakeWord;
        CompanionViewTransaction& viewTransaction;
        OnboardingCompanionMovement& movement;
        OnboardingLinePresenter& lines;
        OnboardingStageChoreography& choreography;
        OnboardingChoreographyHelpers& helpers;
        OnboardingNarratorArrival& narrator;
        OnboardingWakeGreeting& greeting;
        // The doru family's own arrival.
        DoruBreakIn& doruBreakIn;
        // None on a platform without a screen list.
        const ScreenProvider* screens = nullptr;
    };

    explicit OnboardingPreAuthIntro(const Parts& parts, QObject* parent = nullptr);

    // The picker's confirmed choice: a companion with an intro that may be used starts it;
    // another keeps the picker open with a line that says so.
    void startPreAuthOnboardingIntroFromSelection(const CompanionPack& pack);
    void startPreAuthOnboardingIntro(const CompanionPack& pack);
    // DesktopPreAuthIntroTaps: the first tap nudges the sleeping companion, the second wakes it;
    // every tap during the intro belongs to it.
    bool handlePreAuthIntroPrimaryTapIfNeeded() override;

Q_SIGNALS:
    void menuPanelCloseRequested();
    void menuPanelShowRequested();
    // The intro ended for someone already signed in: the onboarding after the sign-in goes on.
    void postAuthContinuationRequested();

private:
    QCoro::Task<> runPreAuthOnboardingIntro(TaskContext context, CompanionPack pack,
                                            std::uint64_t generation);
    QCoro::Task<bool> runPreAuthCloudNarratorArrival(TaskContext context,
                                                     CompanionExtendedOnboardingCopy copy,
                                                     std::uint64_t generation);
    // Voices the greeting line; false when the run was superseded on the way.
    QCoro::Task<bool> voiceGreeting(TaskContext context, CompanionPack pack, std::uint64_t generation);
    void finishPreAuthIntroAndPresentSignIn(std::uint64_t generation);
    void clearDesktopForIntro();
    void resetFigure();
    void chooseIntroScreen();
    bool sceneReady(const QString& packID) const;
    bool current(const TaskContext& context, std::uint64_t generation) const;
    void play(const char* animation, bool loops, const QString& emote);
    // The line, bubble and status of a companion tapped once: it sleeps on, the next tap wakes it.
    void presentNudged(const QString& name);
    QString companionName() const;

    Parts m_parts;
};

} // namespace plumora
