#pragma once

#include "PlumoraApp/Account/AccountPorts.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionLifecyclePorts.h"
#include "PlumoraApp/Lifecycle/BootstrapPorts.h"

#include <QObject>
#include <QProcessEnvironment>
#include <QString>

#include <array>

namespace plumora {

class AccessModel;
class AccountModel;
class AppStatusModel;
class CompanionActivation;
class CompanionPack;
class CompanionPackSelection;
class CompanionSceneModel;
class CompanionViewTransaction;
class DesktopStageModel;
class MenuRoutingModel;
class OnboardingSession;
class UserDefaults;
class UserStateModel;
class WakeWordListening;

// The companion picker someone signed out meets before any sign-in form: when it opens (at launch,
// once, and after a sign-out), what a card chosen in it does (a companion with an intro waits for
// the choose-confirm card; any other is remembered and the sign-in form opens for it), and what
// happens to that remembered choice after the sign-in (it brings the companion, whose onboarding
// counts as done). Main thread.
class OnboardingCompanionPicker : public QObject,
                                  public BootstrapCompanionPicker,
                                  public AccountCompanionPickerSteps,
                                  public CompanionPickerOnboarding
{
    Q_OBJECT

public:
    // The companions with a pre-sign-in intro, in the order their availability is tried.
    static constexpr std::array<const char*, 3> preAuthIntroCompanionIDs{"zuva", "dizo", "doru"};
    static constexpr auto chooseStatus = "Choose a companion";
    // The progress a sign-in-first companion starts from: just off the stage's left end.
    static constexpr double signInFirstEntryProgress = -0.15;

    struct Parts
    {
        // Read for the automation and developer-replay switches.
        const QProcessEnvironment& environment;
        OnboardingSession& session;
        UserDefaults& defaults;
        AccessModel& access;
        const UserStateModel& userState;
        CompanionSceneModel& scene;
        CompanionPackSelection& packSelection;
        CompanionActivation& companionActivation;
        MenuRoutingModel& menu;
        AppStatusModel& status;
        AccountModel& account;
        DesktopStageModel& stage;
        CompanionViewTransaction& viewTransaction;
        WakeWordListening& wakeWord;
    };

    explicit OnboardingCompanionPicker(const Parts& parts, QObject* parent = nullptr);

    static bool isPreAuthIntroCompanion(const QString& companionID);

    // BootstrapCompanionPicker: stops at the first guard that fails (an automation scenario, the
    // developer's replay switch, someone signed in, offered already this launch, open, an intro or
    // a run going on, no companion with an intro available).
    bool maybePresentPreAuthOnboardingCompanionSelection() override;

    // AccountCompanionPickerSteps.
    bool preAuthCompanionSelectionActive() const override;
    bool preAuthIntroPlaying() const override;
    bool currentUserCompletedOnboarding() const override;
    void dismissPreAuthCompanionSelectionForReturningUser() override;
    void applyPendingSignInFirstSelectionIfNeeded() override;
    // Unlike the launch's, it ignores the once-per-launch flag and opens no panel itself (the
    // sign-out brings the panel forward).
    bool presentPreAuthCompanionSelectionAfterSignOut() override;

    // CompanionPickerOnboarding.
    bool companionSelectionPromptActive() const override;
    void chooseCompanionInPreAuthSelection(const CompanionPack& pack) override;
    void askToConfirmCompanion(const QString& companionID) override;

    // Remembers `pack` for after the sign-in and opens the sign-in form for it.
    void beginSignInFirstSelection(const CompanionPack& pack);

Q_SIGNALS:
    // The shell shows the menu panel.
    void menuPanelShowRequested();

private:
    bool introCompanionAvailable() const;
    // The picker's state for an opening: shown, nothing chosen or remembered, the switcher open
    // on the home tab.
    void openSelection();
    void activatePreAuthCompanionSelectionUI();

    Parts m_parts;
};

} // namespace plumora
