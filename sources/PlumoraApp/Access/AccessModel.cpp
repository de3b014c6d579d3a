#include "PlumoraApp/Access/AccessModel.h"

#include "PlumoraApp/Access/AppAccessBlockedExplanation.h"

#include "PlumoraAppSupport/Published.h"

namespace plumora {

ProfileAuthDrafts::~ProfileAuthDrafts() = default;

void ProfileAuthDrafts::primeDrafts(const QString& displayName, const QString& email)
{
    setDisplayNameDraft(displayName);
    setEmailDraft(email);
    setPasswordDraft(QString());
}

void ProfileAuthDrafts::preferGuestAuthMode(PlumoraProfileAuthMode mode)
{
    if (displayNameDraft().isEmpty() && emailDraft().isEmpty() && passwordDraft().isEmpty())
        setProfileAuthMode(mode);
}

namespace {
QString countryCodeOf(const QLocale& locale)
{
    if (locale.territory() == QLocale::AnyTerritory)
        return {};
    return QLocale::territoryToCode(locale.territory());
}
} // namespace

AccessModel::AccessModel(const PlumoraUserProfile& initialProfile, bool gateEnabled, const QDateTime& now,
                         const QLocale& locale, QObject* parent)
    : QObject(parent), m_gateEnabled(gateEnabled), m_userProfile(initialProfile),
      m_appAccessState(resolveAppAccessState(initialProfile, gateEnabled)),
      m_onboardingCountryCode(countryCodeOf(locale)), m_onboardingDateOfBirth(now)
{
}

AccessModel::~AccessModel() = default;

PlumoraAppAccessState AccessModel::resolveAppAccessState(const PlumoraUserProfile& profile, bool gateEnabled)
{
    if (!profile.isAuthenticated)
        return PlumoraAppAccessState::guest();
    if (!gateEnabled)
        return PlumoraAppAccessState::disabled();
    if (!profile.appAccessGateRecord)
        return PlumoraAppAccessState::allowed();
    if (profile.appAccessGateRecord->allowedToUseApp)
        return PlumoraAppAccessState::allowed(profile.appAccessGateRecord);
    return PlumoraAppAccessState::blocked(*profile.appAccessGateRecord);
}

bool AccessModel::companionFeaturesUnlocked() const
{
    if (!m_userProfile.isAuthenticated)
        return false;
    const auto kind = m_appAccessState.kind();
    return kind == PlumoraAppAccessState::Kind::allowed || kind == PlumoraAppAccessState::Kind::disabled;
}

void AccessModel::publishUnlockedIfChanged(bool before)
{
    if (companionFeaturesUnlocked() != before)
        Q_EMIT companionFeaturesUnlockedChanged();
}

void AccessModel::setUserProfile(const PlumoraUserProfile& profile)
{
    const bool unlockedBefore = companionFeaturesUnlocked();
    if (published::assignValue(m_userProfile, profile))
        Q_EMIT userProfileChanged();
    publishUnlockedIfChanged(unlockedBefore);
}

void AccessModel::setAppAccessState(const PlumoraAppAccessState& state)
{
    const bool unlockedBefore = companionFeaturesUnlocked();
    if (published::assignValue(m_appAccessState, state))
        Q_EMIT appAccessStateChanged();
    publishUnlockedIfChanged(unlockedBefore);
}

QString AccessModel::appAccessStateName() const
{
    return rawValue(m_appAccessState.kind());
}

void AccessModel::showHomeIfActiveMenuTabHidden()
{
    Q_EMIT activeMenuTabMayBeHidden();
}

QString AccessModel::appAccessBlockedMessage() const
{
    return AppAccessBlockedExplanation::resolvedAppAccessBlockedMessage(m_appAccessState.record(),
                                                                        std::nullopt);
}

void AccessModel::primeProfileDraftsIfNeeded()
{
    if (m_userProfile.isAuthenticated)
        Q_EMIT profileDraftsPrimed(m_userProfile.displayName, m_userProfile.email.value_or(QString()));
}

void AccessModel::presentProfileEditor(std::optional<PlumoraProfileAuthMode> preferredGuestAuthMode)
{
    primeProfileDraftsIfNeeded();
    if (preferredGuestAuthMode && !companionFeaturesUnlocked())
        Q_EMIT guestAuthModePreferred(*preferredGuestAuthMode);
    Q_EMIT settingsTabRequested();
}

void AccessModel::setLinkedWeb3Wallet(const std::optional<PlumoraLinkedWallet>& wallet)
{
    if (published::assignValue(m_linkedWeb3Wallet, wallet))
        Q_EMIT linkedWeb3WalletChanged();
}

void AccessModel::setAppAccessOnboardingPresented(bool presented)
{
    if (published::assignValue(m_onboardingPresented, presented))
        Q_EMIT appAccessOnboardingPresentedChanged();
}

void AccessModel::setAppAccessOnboardingPending(bool pending)
{
    if (published::assignValue(m_onboardingPending, pending))
        Q_EMIT appAccessOnboardingPendingChanged();
}

void AccessModel::setAppAccessOnboardingStatusMessage(const std::optional<QString>& message)
{
    if (published::assignValue(m_onboardingStatusMessage, message))
        Q_EMIT appAccessOnboardingStatusMessageChanged();
}

void AccessModel::setAppAccessOnboardingRequirements(
    const std::optional<PlumoraAppAccessGateRequirements>& requirements)
{
    if (published::assignValue(m_onboardingRequirements, requirements))
        Q_EMIT appAccessOnboardingRequirementsChanged();
}

void AccessModel::setAppAccessOnboardingCountryCode(const QString& code)
{
    if (published::assignValue(m_onboardingCountryCode, code))
        Q_EMIT appAccessOnboardingCountryCodeChanged();
}

void AccessModel::setAppAccessOnboardingSubdivisionCode(const QString& code)
{
    if (published::assignValue(m_onboardingSubdivisionCode, code))
        Q_EMIT appAccessOnboardingSubdivisionCodeChanged();
}

void AccessModel::setAppAccessOnboardingRegionOverridePresented(bool presented)
{
    if (published::assignValue(m_onboardingRegionOverridePresented, presented))
        Q_EMIT appAccessOnboardingRegionOverridePresentedChanged();
}

void AccessModel::setAppAccessOnboardingDateOfBirth(const QDateTime& date)
{
    if (published::assignValue(m_onboardingDateOfBirth, date))
        Q_EMIT appAccessOnboardingDateOfBirthChanged();
}

void AccessModel::setAppAccessOnboardingHasEditedDateOfBirth(bool edited)
{
    if (published::assignValue(m_onboardingHasEditedDateOfBirth, edited))
        Q_EMIT appAccessOnboardingHasEditedDateOfBirthChanged();
}

void AccessModel::setAppAccessOnboardingAge(int age)
{
    if (published::assignValue(m_onboardingAge, age))
        Q_EMIT appAccessOnboardingAgeChanged();
}

void AccessModel::setAppAccessOnboardingHasEditedAge(bool edited)
{
    if (published::assignValue(m_onboardingHasEditedAge, edited))
        Q_EMIT appAccessOnboardingHasEditedAgeChanged();
}

} // namespace plumora
