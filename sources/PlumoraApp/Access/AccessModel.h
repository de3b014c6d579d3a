#pragma once

#include "PlumoraApp/Access/AccessPorts.h"
#include "PlumoraApp/Access/ChatSignedInUser.h"
#include "PlumoraApp/Access/PlumoraAppAccessGate.h"
#include "PlumoraApp/Access/PlumoraUserProfile.h"
#include "PlumoraApp/Lifecycle/BootstrapPorts.h"

#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

// Who may use the companion features: the current profile, the access gate's verdict for it,
// the state of the gate's onboarding form and the linked wallet. `companionFeaturesUnlocked` is
// the one predicate every companion feature, tab lock and desktop control asks.
class AccessModel : public QObject, public BootstrapCompanionAccess, public ChatSignedInUser
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // A signed-in account (false for the guest).
    Q_PROPERTY(bool isAuthenticated READ isAuthenticated NOTIFY userProfileChanged)
    Q_PROPERTY(QString displayName READ displayName NOTIFY userProfileChanged)
    // The gate's verdict: "allowed", "blocked", "disabled" or "guest".
    Q_PROPERTY(QString appAccessStateName READ appAccessStateName NOTIFY appAccessStateChanged)
    // Signed in and let in by the gate (or the gate is off).
    Q_PROPERTY(
        bool companionFeaturesUnlocked READ companionFeaturesUnlocked NOTIFY companionFeaturesUnlockedChanged)
    // The gate's explanation of the current verdict's record.
    Q_PROPERTY(QString appAccessBlockedMessage READ appAccessBlockedMessage NOTIFY appAccessStateChanged)
    // The gate's age and region form is shown.
    Q_PROPERTY(bool appAccessOnboardingPresented READ appAccessOnboardingPresented WRITE
                   setAppAccessOnboardingPresented NOTIFY appAccessOnboardingPresentedChanged)
    // Its submission is running.
    Q_PROPERTY(bool appAccessOnboardingPending READ appAccessOnboardingPending WRITE
                   setAppAccessOnboardingPending NOTIFY appAccessOnboardingPendingChanged)
    // Its status or error line; empty when there is none.
    Q_PROPERTY(QString appAccessOnboardingStatusMessage READ appAccessOnboardingStatusMessageText NOTIFY
                   appAccessOnboardingStatusMessageChanged)
    // Country chosen in the form (ISO code).
    Q_PROPERTY(QString appAccessOnboardingCountryCode READ appAccessOnboardingCountryCode WRITE
                   setAppAccessOnboardingCountryCode NOTIFY appAccessOnboardingCountryCodeChanged)
    // State or province chosen in the form; empty when none.
    Q_PROPERTY(QString appAccessOnboardingSubdivisionCode READ appAccessOnboardingSubdivisionCode WRITE
                   setAppAccessOnboardingSubdivisionCode NOTIFY appAccessOnboardingSubdivisionCodeChanged)
    // The region picker is open.
    Q_PROPERTY(bool appAccessOnboardingRegionOverridePresented READ appAccessOnboardingRegionOverridePresented
                   WRITE setAppAccessOnboardingRegionOverridePresented NOTIFY
                       appAccessOnboardingRegionOverridePresentedChanged)
    Q_PROPERTY(QDateTime appAccessOnboardingDateOfBirth READ appAccessOnboardingDateOfBirth WRITE
                   setAppAccessOnboardingDateOfBirth NOTIFY appAccessOnboardingDateOfBirthChanged)
    Q_PROPERTY(
        bool appAccessOnboardingHasEditedDateOfBirth READ appAccessOnboardingHasEditedDateOfBirth WRITE
            setAppAccessOnboardingHasEditedDateOfBirth NOTIFY appAccessOnboardingHasEditedDateOfBirthChanged)
    // Age entered where only an age is asked.
    Q_PROPERTY(int appAccessOnboardingAge READ appAccessOnboardingAge WRITE setAppAccessOnboardingAge NOTIFY
                   appAccessOnboardingAgeChanged)
    Q_PROPERTY(bool appAccessOnboardingHasEditedAge READ appAccessOnboardingHasEditedAge WRITE
                   setAppAccessOnboardingHasEditedAge NOTIFY appAccessOnboardingHasEditedAgeChanged)

public:
    // `gateEnabled` is the configuration's access-gate switch; the verdict for `initialProfile`
    // is resolved at once. The form starts on `locale`'s country and a birthday of `now`.
    AccessModel(const PlumoraUserProfile& initialProfile, bool gateEnabled, const QDateTime& now,
                const QLocale& locale = QLocale::system(), QObject* parent = nullptr);
    ~AccessModel() override;

    static PlumoraAppAccessState resolveAppAccessState(const PlumoraUserProfile& profile, bool gateEnabled);

    // Hand-overs from the hub; each may stay unset, and what it serves is then skipped.

    bool gateEnabled() const { return m_gateEnabled; }

    const PlumoraUserProfile& userProfile() const { return m_userProfile; }
    void setUserProfile(const PlumoraUserProfile& profile);
    bool isAuthenticated() const { return m_userProfile.isAuthenticated; }
    QString displayName() const { return m_userProfile.displayName; }
    std::optional<QString> userProfileID() const override { return m_userProfile.id; }
    QString userProfileDisplayName() const override { return m_userProfile.displayName; }

    const PlumoraAppAccessState& appAccessState() const { return m_appAccessState; }
    void setAppAccessState(const PlumoraAppAccessState& state);
    QString appAccessStateName() const;

    bool companionFeaturesUnlocked() const override;
    // Tells the menu that the tabs' visibility may have changed (activeMenuTabMayBeHidden).
    void showHomeIfActiveMenuTabHidden() override;

    // The gate's explanation for the record the verdict carries (the general sentence without one).
    QString appAccessBlockedMessage() const;

    // Seeds the sign-in sheet's drafts from a signed-in profile (profileDraftsPrimed); a guest's
    // typing is kept.
    void primeProfileDraftsIfNeeded();
    // Opens the profile card on the settings tab (settingsTabRequested). A guest who has typed
    // nothing yet gets the sheet in `preferredGuestAuthMode` (guestAuthModePreferred).
    Q_INVOKABLE void presentProfileEditor() { presentProfileEditor(std::nullopt); }
    void presentProfileEditor(std::optional<PlumoraProfileAuthMode> preferredGuestAuthMode);
    // The lock card's tile: the profile card, a guest who has typed nothing getting the sign-in form.
    Q_INVOKABLE void presentProfileEditorInSignInMode()
    {
        presentProfileEditor(PlumoraProfileAuthMode::signIn);
    }

    const std::optional<PlumoraLinkedWallet>& linkedWeb3Wallet() const { return m_linkedWeb3Wallet; }
    void setLinkedWeb3Wallet(const std::optional<PlumoraLinkedWallet>& wallet);

    bool appAccessOnboardingPresented() const { return m_onboardingPresented; }
    void setAppAccessOnboardingPresented(bool presented);
    bool appAccessOnboardingPending() const { return m_onboardingPending; }
    void setAppAccessOnboardingPending(bool pending);
    const std::optional<QString>& appAccessOnboardingStatusMessage() const
    {
        return m_onboardingStatusMessage;
    }
    void setAppAccessOnboardingStatusMessage(const std::optional<QString>& message);
    const std::optional<PlumoraAppAccessGateRequirements>& appAccessOnboardingRequirements() const
    {
        return m_onboardingRequirements;
    }
    void
    setAppAccessOnboardingRequirements(const std::optional<PlumoraAppAccessGateRequirements>& requirements);
    QString appAccessOnboardingCountryCode() const { return m_onboardingCountryCode; }
    void setAppAccessOnboardingCountryCode(const QString& code);
    QString appAccessOnboardingSubdivisionCode() const { return m_onboardingSubdivisionCode; }
    void setAppAccessOnboardingSubdivisionCode(const QString& code);
    bool appAccessOnboardingRegionOverridePresented() const { return m_onboardingRegionOverridePresented; }
    void setAppAccessOnboardingRegionOverridePresented(bool presented);
    QDateTime appAccessOnboardingDateOfBirth() const { return m_onboardingDateOfBirth; }
    void setAppAccessOnboardingDateOfBirth(const QDateTime& date);
    bool appAccessOnboardingHasEditedDateOfBirth() const { return m_onboardingHasEditedDateOfBirth; }
    void setAppAccessOnboardingHasEditedDateOfBirth(bool edited);
    int appAccessOnboardingAge() const { return m_onboardingAge; }
    void setAppAccessOnboardingAge(int age);
    bool appAccessOnboardingHasEditedAge() const { return m_onboardingHasEditedAge; }
    void setAppAccessOnboardingHasEditedAge(bool edited);

    // A gate record obtained before sign-in, to be stored on the profile once signed in.
    const std::optional<PlumoraAppAccessGateRecord>& pendingProviderAppAccessGateRecord() const
    {
        return m_pendingProviderAppAccessGateRecord;
    }
    void setPendingProviderAppAccessGateRecord(const std::optional<PlumoraAppAccessGateRecord>& record)
    {
        m_pendingProviderAppAccessGateRecord = record;
    }

Q_SIGNALS:
    void userProfileChanged();
    void appAccessStateChanged();
    void companionFeaturesUnlockedChanged();
    void linkedWeb3WalletChanged();
    void appAccessOnboardingPresentedChanged();
    void appAccessOnboardingPendingChanged();
    void appAccessOnboardingStatusMessageChanged();
    void appAccessOnboardingRequirementsChanged();
    void appAccessOnboardingCountryCodeChanged();
    void appAccessOnboardingSubdivisionCodeChanged();
    void appAccessOnboardingRegionOverridePresentedChanged();
    void appAccessOnboardingDateOfBirthChanged();
    void appAccessOnboardingHasEditedDateOfBirthChanged();
    void appAccessOnboardingAgeChanged();
    void appAccessOnboardingHasEditedAgeChanged();
    // The sign-in sheet's owner takes these drafts, with an empty password.
    void profileDraftsPrimed(const QString& displayName, const QString& email);
    // A guest opens the profile card: the sheet shows `mode` unless they have begun typing.
    void guestAuthModePreferred(PlumoraProfileAuthMode mode);
    // The menu selects its settings tab, which holds the profile card.
    void settingsTabRequested();
    // The menu returns to its home tab when the active tab is not visible now.
    void activeMenuTabMayBeHidden();

private:
    void publishUnlockedIfChanged(bool before);
    QString appAccessOnboardingStatusMessageText() const
    {
        return m_onboardingStatusMessage.value_or(QString());
    }

    const bool m_gateEnabled;

    PlumoraUserProfile m_userProfile;
    PlumoraAppAccessState m_appAccessState = PlumoraAppAccessState::guest();
    std::optional<PlumoraLinkedWallet> m_linkedWeb3Wallet;

    bool m_onboardingPresented = false;
    bool m_onboardingPending = false;
    std::optional<QString> m_onboardingStatusMessage;
    std::optional<PlumoraAppAccessGateRequirements> m_onboardingRequirements;
    QString m_onboardingCountryCode;
    QString m_onboardingSubdivisionCode;
    bool m_onboardingRegionOverridePresented = false;
    QDateTime m_onboardingDateOfBirth;
    bool m_onboardingHasEditedDateOfBirth = false;
    int m_onboardingAge = 0;
    bool m_onboardingHasEditedAge = false;

    std::optional<PlumoraAppAccessGateRecord> m_pendingProviderAppAccessGateRecord;
};

} // namespace plumora
