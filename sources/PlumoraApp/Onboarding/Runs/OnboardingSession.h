#pragma once

#include "PlumoraApp/Menu/MenuRoutingPorts.h"
#include "PlumoraApp/Menu/PlumoraOnboardingFlow.h"
#include "PlumoraAppSupport/PerUserStore.h"
#include "PlumoraAppSupport/Task.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <map>
#include <optional>

namespace plumora {

class AccessModel;
class CompanionPack;
class CompanionSceneModel;
class UserDefaults;
class UserStateModel;

// The companion's first-run experience as the desktop and the menu panel see it: the line on
// screen, the highlight, the cloud and arrival effects, the narrator's subtitle, the pre-sign-in
// stage and picker, and, per signed-in user, who finished onboarding with which companion.
// Every observed property tells its observers only when a write changes it. Main thread.
class OnboardingSession : public QObject, public MenuOnboardingPort
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // The line on screen: its phase's raw value, headline, text and the ask under it.
    Q_PROPERTY(QString phase READ phaseText NOTIFY presentationChanged)
    Q_PROPERTY(QString title READ title NOTIFY presentationChanged)
    Q_PROPERTY(QString body READ body NOTIFY presentationChanged)
    Q_PROPERTY(QString instruction READ instructionText NOTIFY presentationChanged)
    // An onboarding is showing (an in-progress phase).
    Q_PROPERTY(bool inProgress READ inProgress NOTIFY presentationChanged)
    Q_PROPERTY(bool cloudsVisible READ cloudsVisible NOTIFY cloudsVisibleChanged)
    Q_PROPERTY(double cloudOpacity READ cloudOpacity NOTIFY cloudOpacityChanged)
    // How high above the floor the arriving companion sits on its cloud.
    Q_PROPERTY(double cloudPerchLift READ cloudPerchLift NOTIFY cloudPerchLiftChanged)
    Q_PROPERTY(bool cloudsParted READ cloudsParted NOTIFY cloudsPartedChanged)
    Q_PROPERTY(
        bool arrivalCompanionVisible READ arrivalCompanionVisible NOTIFY arrivalCompanionVisibleChanged)
    Q_PROPERTY(
        double arrivalCompanionOpacity READ arrivalCompanionOpacity NOTIFY arrivalCompanionOpacityChanged)
    // The pre-sign-in companion picker is up; the shell opens the panel at launch for it.
    Q_PROPERTY(bool preAuthCompanionSelectionActive READ preAuthCompanionSelectionActive NOTIFY
                   preAuthCompanionSelectionActiveChanged)
    // The pack on the choose-confirm card; empty for none.
    Q_PROPERTY(QString chooseConfirmPackID READ chooseConfirmPackIDForViews NOTIFY chooseConfirmPackIDChanged)

public:
    using CompletedByUserKey = std::map<QString, bool>;
    using LastCompanionByUserKey = std::map<QString, QString>;

    static constexpr auto completedByUserKeyKey = "plumora.onboarding.completedByUserKey";
    static constexpr auto lastCompanionIDByUserKeyKey = "plumora.onboarding.lastCompanionIDByUserKey";
    static constexpr auto preAuthCompletedIntroCompanionIDKey =
        "plumora.onboarding.preAuthCompletedIntroCompanionID";
    static constexpr auto signInFirstCompanionIDKey = "plumora.onboarding.signInFirstCompanionID";
    static constexpr double initialCloudPerchLift = 430.0;

    // What the session reads: the defaults it keeps its record in, the signed-in user's key,
    // their account's own record (for who finished onboarding on another machine), and the packs
    // it finds a companion among. All outlive the session.
    struct Parts
    {
        UserDefaults& defaults;
        const UserStateModel& userState;
        const AccessModel& access;
        const CompanionSceneModel& scene;
    };

    // Loads both per-user maps from the defaults, entry by entry: an entry of another type is
    // left out (and its raw map kept aside before the next write), the others are kept.
    explicit OnboardingSession(const Parts& parts, QObject* parent = nullptr);
    ~OnboardingSession() override;

    // --- Observed state

    const PlumoraOnboardingPresentation& presentation() const { return m_presentation; }
    void setPresentation(const PlumoraOnboardingPresentation& presentation);
    const std::optional<PlumoraOnboardingHighlightTarget>& highlightTarget() const
    {
        return m_highlightTarget;
    }
    void setHighlightTarget(std::optional<PlumoraOnboardingHighlightTarget> target);
    bool cloudsVisible() const { return m_cloudsVisible; }
    void setCloudsVisible(bool visible);
    double cloudOpacity() const { return m_cloudOpacity; }
    void setCloudOpacity(double opacity);
    double cloudPerchLift() const { return m_cloudPerchLift; }
    void setCloudPerchLift(double lift);
    bool cloudsParted() const { return m_cloudsParted; }
    void setCloudsParted(bool parted);
    bool arrivalCompanionVisible() const { return m_arrivalCompanionVisible; }
    void setArrivalCompanionVisible(bool visible);
    double arrivalCompanionOpacity() const { return m_arrivalCompanionOpacity; }
    void setArrivalCompanionOpacity(double opacity);
    // When the hero cloud carrying the companion dropped; the cloud layer lifts off from then.
    const std::optional<QDateTime>& heroCloudFellAt() const { return m_heroCloudFellAt; }
    void setHeroCloudFellAt(const std::optional<QDateTime>& at);
    const std::optional<QDateTime>& windGustAt() const { return m_windGustAt; }
    void setWindGustAt(const std::optional<QDateTime>& at);
    const std::optional<QDateTime>& stageImpactShakeAt() const { return m_stageImpactShakeAt; }
    void setStageImpactShakeAt(const std::optional<QDateTime>& at);
    const std::optional<QDateTime>& autumnLeafFallAt() const { return m_autumnLeafFallAt; }
    void setAutumnLeafFallAt(const std::optional<QDateTime>& at);
    const std::optional<QString>& narratorSubtitle() const { return m_narratorSubtitle; }
    void setNarratorSubtitle(const std::optional<QString>& subtitle);
    PreAuthOnboardingIntroStage preAuthIntroStage() const { return m_preAuthIntroStage; }
    void setPreAuthIntroStage(PreAuthOnboardingIntroStage stage);
    bool preAuthCompanionSelectionActive() const override { return m_preAuthCompanionSelectionActive; }
    void setPreAuthCompanionSelectionActive(bool active);
    const std::optional<QString>& chooseConfirmPackID() const { return m_chooseConfirmPackID; }
    void setChooseConfirmPackID(const std::optional<QString>& packID);
    // MenuOnboardingPort: the panel closed or left its companion pages.
    void clearChooseConfirmPackID() override { setChooseConfirmPackID(std::nullopt); }
    // The pre-sign-in intro plays on the desktop.
    bool preAuthIntroPlaying() const override
    {
        return m_preAuthIntroStage != PreAuthOnboardingIntroStage::inactive;
    }
    // No run is active and the session waits in the chat hand-off for the voice hotkey: the
    // user has used it, or the instruction names the chord stored now.
    bool isParkedAwaitingVoiceHotkey() const;
    bool onboardingOwnsStage() const override
    {
        return isInProgress(m_presentation.phase) && !isParkedAwaitingVoiceHotkey();
    }
    // What the voice feature last did with its onboarding prompt, for the debug summary.
    const QString& realtimeVoicePromptDebugSummary() const { return m_realtimeVoicePromptDebugSummary; }
    void setRealtimeVoicePromptDebugSummary(const QString& summary);

    QString phaseText() const { return rawValue(m_presentation.phase); }
    const QString& title() const { return m_presentation.title; }
    const QString& body() const { return m_presentation.body; }
    QString instructionText() const { return m_presentation.instruction.value_or(QString()); }
    bool inProgress() const { return isInProgress(m_presentation.phase); }
    QString chooseConfirmPackIDForViews() const { return m_chooseConfirmPackID.value_or(QString()); }

    // --- Bookkeeping of runs, not observed: the parts of the onboarding read and write it.

    bool preAuthIntroShownThisLaunch = false;
    std::optional<QString> preAuthSelectedCompanionID;
    // The companion whose pre-sign-in intro finished in this launch (the stored twin below).
    std::optional<QString> preAuthCompletedIntroCompanionID;
    // The user the post-sign-in continuation was started for: once per user in a launch.
    std::optional<QString> postAuthContinuationStartedUserKey;
    bool hasUsedRealtimeVoiceHotkey = false;
    // The one onboarding run, when there is one.
    TaskHandle task;
    // Every start and cancel moves it on; a step that finds another value than its own stops.
    std::uint64_t generation = 0;
    bool devReplayScheduled = false;
    // The current run voices nothing and shortens its waits (automation smoke runs only).
    bool suppressVoicePlayback = false;
    std::optional<QDateTime> wakeGreetingOpeningStartedAt;
    bool narratorSkipRequested = false;
    bool preAuthIntroSkipRequested = false;
    // The companion line put first in the chat at the hand-off.
    std::optional<QString> seededChatPrompt;

    // --- Completion, per signed-in user

    const CompletedByUserKey& completedByUserKey() const { return m_completedByUserKey; }
    const LastCompanionByUserKey& lastCompanionByUserKey() const { return m_lastCompanionByUserKey; }
    // The signed-in user finished onboarding with that companion; nothing for a guest. Returns
    // the presentation to the empty one and leaves a running run alone.
    void markCompanionOnboardingComplete(const QString& companionID);
    // The same record, with the presentation left as it is: the tour has reached its hand-off,
    // which stays on screen.
    void recordCompanionOnboardingFinished(const QString& companionID);
    // Forgets the signed-in user's completion (the entry stays, false); nothing for a guest.
    void clearCompanionOnboardingCompletion();
    // The current user finished onboarding (a guest never has): as this machine's record says,
    // or, where it has none for them, as their account says.
    bool currentUserCompleted() const;
    // A voice conversation now asks for the onboarding prompt: for a signed-in user until they
    // finished onboarding and while its hand-off shows, for a guest while an onboarding shows.
    bool shouldUseOnboardingVoicePrompt() const;
    // The user's completion as the voice prompt's debug summary names it: "true", "false", or
    // "no user" for a guest.
    QString voicePromptCompletedFlag() const;

    // The pack with that ID among the installed packs, else among the roster.
    const CompanionPack* packForOnboarding(const QString& id) const;

    // Values for the whole installation, read and written straight through the defaults.
    std::optional<QString> persistedPreAuthCompletedIntroCompanionID() const;
    void setPersistedPreAuthCompletedIntroCompanionID(const std::optional<QString>& id);
    std::optional<QString> persistedSignInFirstCompanionID() const;
    void setPersistedSignInFirstCompanionID(const std::optional<QString>& id);

    // --- Status

    // The continuation was started for the signed-in user in this launch.
    bool postAuthOnboardingContinuationActiveForCurrentUser() const;
    // One line: the running title, "Sign in to test", "Completed" or "Ready".
    QString onboardingStatusSummary() const;
    // Several lines of state for the developer panel.
    QString onboardingDebugStateSummary() const;
    // An environment switch: "1", "true", "yes", "on" and their opposites, trimmed, any case.
    static std::optional<bool> parseOnboardingBool(const std::optional<QString>& value);

Q_SIGNALS:
    void presentationChanged();
    void highlightTargetChanged();
    void cloudsVisibleChanged();
    void cloudOpacityChanged();
    void cloudPerchLiftChanged();
    void cloudsPartedChanged();
    void arrivalCompanionVisibleChanged();
    void arrivalCompanionOpacityChanged();
    void heroCloudFellAtChanged();
    void windGustAtChanged();
    void stageImpactShakeAtChanged();
    void autumnLeafFallAtChanged();
    void narratorSubtitleChanged();
    void preAuthIntroStageChanged();
    void preAuthCompanionSelectionActiveChanged();
    void chooseConfirmPackIDChanged();
    void realtimeVoicePromptDebugSummaryChanged();
    // The signed-in user's completion was recorded or forgotten.
    void completionChanged();

private:
    void persistState();
    std::optional<QString> currentUserKey() const;

    UserDefaults& m_defaults;
    const UserStateModel& m_userState;
    const AccessModel& m_access;
    const CompanionSceneModel& m_scene;
    PerUserStore<bool> m_completedStore;
    PerUserStore<QString> m_lastCompanionStore;

    PlumoraOnboardingPresentation m_presentation;
    std::optional<PlumoraOnboardingHighlightTarget> m_highlightTarget;
    bool m_cloudsVisible = false;
    double m_cloudOpacity = 0.0;
    double m_cloudPerchLift = initialCloudPerchLift;
    bool m_cloudsParted = false;
    bool m_arrivalCompanionVisible = false;
    double m_arrivalCompanionOpacity = 1.0;
    std::optional<QDateTime> m_heroCloudFellAt;
    std::optional<QDateTime> m_windGustAt;
    std::optional<QDateTime> m_stageImpactShakeAt;
    std::optional<QDateTime> m_autumnLeafFallAt;
    std::optional<QString> m_narratorSubtitle;
    PreAuthOnboardingIntroStage m_preAuthIntroStage = PreAuthOnboardingIntroStage::inactive;
    bool m_preAuthCompanionSelectionActive = false;
    std::optional<QString> m_chooseConfirmPackID;
    QString m_realtimeVoicePromptDebugSummary = QStringLiteral("voice prompt: not started");

    CompletedByUserKey m_completedByUserKey;
    LastCompanionByUserKey m_lastCompanionByUserKey;
};

} // namespace plumora
