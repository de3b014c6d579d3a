#include "PlumoraApp/Access/AppAccessOnboardingFlow.h"

#include "PlumoraApp/Access/AccessGateSignIn.h"
#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Access/AppAccessBlockedExplanation.h"
#include "PlumoraApp/Access/AppAccessRegionName.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraServices/AccessGate/PlumoraAppAccessGateServicing.h"

#include <QRegularExpression>

#include <cmath>

namespace plumora {

AccessGateSignIn::~AccessGateSignIn() = default;

namespace {

const QString kChooseRegion = QStringLiteral("Choose your region to continue.");

QString normalisedCode(const QString& text)
{
    return text.trimmed().toUpper();
}

QString failureDescription(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return QString::fromStdString(error.what());
    } catch (...) {
    }
    return QStringLiteral("Something went wrong.");
}

// The card shows and waits for the person: nothing is on its way any more.
void showOnboardingCard(AccessModel& access)
{
    access.setAppAccessOnboardingPresented(true);
    access.setAppAccessOnboardingPending(false);
}

} // namespace

AppAccessOnboardingFlow::AppAccessOnboardingFlow(Parts parts, QObject* parent)
    : QObject(parent), m_access(parts.access), m_service(parts.service), m_signIn(parts.signIn),
      m_clock(parts.clock), m_locale(parts.locale)
{
    // Every derived value reads these fields.
    for (auto changed :
         {&AccessModel::appAccessOnboardingPendingChanged,
          &AccessModel::appAccessOnboardingRequirementsChanged,
          &AccessModel::appAccessOnboardingCountryCodeChanged,
          &AccessModel::appAccessOnboardingSubdivisionCodeChanged,
          &AccessModel::appAccessOnboardingRegionOverridePresentedChanged,
          &AccessModel::appAccessOnboardingDateOfBirthChanged,
          &AccessModel::appAccessOnboardingHasEditedDateOfBirthChanged,
          &AccessModel::appAccessOnboardingAgeChanged, &AccessModel::appAccessOnboardingHasEditedAgeChanged,
          &AccessModel::appAccessOnboardingPresentedChanged})
        connect(&m_access, changed, this, &AppAccessOnboardingFlow::formChanged);
}

AppAccessOnboardingFlow::~AppAccessOnboardingFlow() = default;

// --- Derived values

std::optional<QString> AppAccessOnboardingFlow::resolvedAppAccessOnboardingJurisdiction() const
{
    const QString country = normalisedCode(m_access.appAccessOnboardingCountryCode());
    if (country.isEmpty())
        return std::nullopt;
    const QString subdivision = normalisedCode(m_access.appAccessOnboardingSubdivisionCode());
    return subdivision.isEmpty() ? country : country + u'-' + subdivision;
}

std::optional<QString> AppAccessOnboardingFlow::appAccessOnboardingResolvedRegionLabel() const
{
    const QString country = normalisedCode(m_access.appAccessOnboardingCountryCode());
    if (country.isEmpty())
        return std::nullopt;
    const QString name = appAccessRegionDisplayName(country, m_locale);
    const QString subdivision = normalisedCode(m_access.appAccessOnboardingSubdivisionCode());
    return subdivision.isEmpty() ? name : name + QStringLiteral(" (") + subdivision + u')';
}

AppAccessOnboardingFlow::CollectionMethod AppAccessOnboardingFlow::appAccessOnboardingCollectionMethod() const
{
    const auto& requirements = m_access.appAccessOnboardingRequirements();
    if (!requirements || !requirements->shouldDisplay)
        return CollectionMethod::notRequired;
    for (const QString& method : requirements->approvedAgeCollectionMethods) {
        if (method == QStringLiteral("date-of-birth"))
            return CollectionMethod::dateOfBirth;
        if (method == QStringLiteral("age-slider"))
            return CollectionMethod::age;
    }
    return CollectionMethod::unsupported;
}

QString AppAccessOnboardingFlow::collectionMethodName() const
{
    switch (appAccessOnboardingCollectionMethod()) {
    case CollectionMethod::unsupported:
        return QStringLiteral("unsupported");
    case CollectionMethod::dateOfBirth:
        return QStringLiteral("dateOfBirth");
    case CollectionMethod::age:
        return QStringLiteral("age");
    case CollectionMethod::notRequired:
        break;
    }
    return QStringLiteral("notRequired");
}

std::optional<QString> AppAccessOnboardingFlow::appAccessOnboardingPolicyNotice() const
{
    const auto& requirements = m_access.appAccessOnboardingRequirements();
    if (!requirements || !requirements->shouldDisplay)
        return std::nullopt;
    const QString noun = appAccessOnboardingCollectionMethod() == CollectionMethod::age
                             ? QStringLiteral("age")
                             : QStringLiteral("birthday");
    if (const auto summary = AppAccessBlockedExplanation::kIDAgeRuleSummary(*requirements))
        return QStringLiteral("Fablewisp is locked when this ") + noun +
               QStringLiteral(" does not meet this region's K-ID age rule: ") + *summary;
    return QStringLiteral("Fablewisp is locked when K-ID says this ") + noun +
           QStringLiteral(" does not meet this region's age rule.");
}

bool AppAccessOnboardingFlow::appAccessOnboardingCanSubmit() const
{
    if (m_access.appAccessOnboardingPending() || !m_continuation ||
        !resolvedAppAccessOnboardingJurisdiction())
        return false;
    const auto& requirements = m_access.appAccessOnboardingRequirements();
    if (!requirements || !requirements->shouldDisplay)
        return true;
    switch (appAccessOnboardingCollectionMethod()) {
    case CollectionMethod::dateOfBirth:
        return m_access.appAccessOnboardingHasEditedDateOfBirth();
    case CollectionMethod::age:
        return m_access.appAccessOnboardingHasEditedAge();
    case CollectionMethod::unsupported:
    case CollectionMethod::notRequired:
        break;
    }
    return false;
}

bool AppAccessOnboardingFlow::showsRegionInputs() const
{
    return m_access.appAccessOnboardingRegionOverridePresented() || !appAccessOnboardingResolvedRegionLabel();
}

int AppAccessOnboardingFlow::ageSliderMinimum() const
{
    const auto& requirements = m_access.appAccessOnboardingRequirements();
    // The slider's range ends at 120, so a larger minimum is held there.
    if (requirements && requirements->minimumAge)
        return std::clamp(*requirements->minimumAge, 0, 120);
    return 0;
}

QDate AppAccessOnboardingFlow::birthday() const
{
    // The day the user picked, in their own calendar: the day sent to the gate.
    return m_access.appAccessOnboardingDateOfBirth().toLocalTime().date();
}

QString AppAccessOnboardingFlow::ageAccessibleValue() const
{
    return QString::number(m_access.appAccessOnboardingAge()) + QStringLiteral(" years old");
}

// --- Inputs

void AppAccessOnboardingFlow::setStatus(const std::optional<QString>& message)
{
    m_access.setAppAccessOnboardingStatusMessage(message);
}

void AppAccessOnboardingFlow::resetAppAccessOnboardingInputState()
{
    m_access.setAppAccessOnboardingHasEditedDateOfBirth(false);
    m_access.setAppAccessOnboardingHasEditedAge(false);
    m_access.setAppAccessOnboardingDateOfBirth(m_clock.now());
    m_access.setAppAccessOnboardingAge(0);
}

void AppAccessOnboardingFlow::prepareAppAccessOnboardingInputState(
    const PlumoraAppAccessGateRequirements& requirements)
{
    setStatus(std::nullopt);
    resetAppAccessOnboardingInputState();
    if (requirements.minimumAge && *requirements.minimumAge >= 1)
        m_access.setAppAccessOnboardingAge(*requirements.minimumAge);
}

void AppAccessOnboardingFlow::resetAppAccessOnboardingFlow(bool clearPendingProviderGateRecord)
{
    // Whatever the closed flow still awaits lands nowhere.
    ++m_flowGeneration;
    m_continuation.reset();
    m_access.setAppAccessOnboardingPresented(false);
    m_access.setAppAccessOnboardingPending(false);
    setStatus(std::nullopt);
    m_access.setAppAccessOnboardingRequirements(std::nullopt);
    m_access.setAppAccessOnboardingRegionOverridePresented(false);
    resetAppAccessOnboardingInputState();
    if (clearPendingProviderGateRecord)
        m_access.setPendingProviderAppAccessGateRecord(std::nullopt);
    Q_EMIT formChanged();
}

void AppAccessOnboardingFlow::setAppAccessOnboardingAge(int age)
{
    m_access.setAppAccessOnboardingAge(age);
    m_access.setAppAccessOnboardingHasEditedAge(true);
    setStatus(std::nullopt);
}

void AppAccessOnboardingFlow::regionEdited()
{
    m_access.setAppAccessOnboardingRequirements(std::nullopt);
    setStatus(std::nullopt);
    resetAppAccessOnboardingInputState();
}

void AppAccessOnboardingFlow::setCountryCode(const QString& text)
{
    m_access.setAppAccessOnboardingCountryCode(normalisedCode(text));
    regionEdited();
}

void AppAccessOnboardingFlow::setSubdivisionCode(const QString& text)
{
    m_access.setAppAccessOnboardingSubdivisionCode(normalisedCode(text));
    regionEdited();
}

void AppAccessOnboardingFlow::editRegion()
{
    m_access.setAppAccessOnboardingRegionOverridePresented(true);
    setStatus(std::nullopt);
}

void AppAccessOnboardingFlow::setBirthday(int year, int month, int day)
{
    const int heldMonth = std::clamp(month, 1, 12);
    const int heldDay = std::clamp(day, 1, QDate(year, heldMonth, 1).daysInMonth());
    const QDateTime now = m_clock.now().toLocalTime();
    QDate picked(year, heldMonth, heldDay);
    if (!picked.isValid() || picked > now.date())
        picked = now.date();
    // Noon keeps the picked day whatever the daylight-saving shifts of that date.
    m_access.setAppAccessOnboardingDateOfBirth(QDateTime(picked, QTime(12, 0)));
    m_access.setAppAccessOnboardingHasEditedDateOfBirth(true);
    setStatus(std::nullopt);
}

void AppAccessOnboardingFlow::setBirthdayText(const QString& text)
{
    static const QRegularExpression wholeDay(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}$)"));
    const QString typed = text.trimmed();
    const QDate day = wholeDay.match(typed).hasMatch() ? QDate::fromString(typed, Qt::ISODate) : QDate();
    if (!day.isValid() || day > m_clock.now().toLocalTime().date()) {
        m_access.setAppAccessOnboardingHasEditedDateOfBirth(false);
        setStatus(std::nullopt);
        return;
    }
    setBirthday(day.year(), day.month(), day.day());
}

void AppAccessOnboardingFlow::setAgeFromSlider(double value)
{
    setAppAccessOnboardingAge(static_cast<int>(std::round(value)));
}

// --- The flow

QCoro::Task<> AppAccessOnboardingFlow::beginAppAccessOnboarding(TaskContext context,
                                                                AppAccessOnboardingContinuation continuation)
{
    if (!m_access.gateEnabled())
        co_return;
    const std::uint64_t generation = ++m_flowGeneration;
    m_continuation = continuation;
    m_access.setPendingProviderAppAccessGateRecord(std::nullopt);
    m_access.setAppAccessOnboardingPresented(false);
    m_access.setAppAccessOnboardingPending(true);
    setStatus(std::nullopt);
    m_access.setAppAccessOnboardingRequirements(std::nullopt);
    m_access.setAppAccessOnboardingRegionOverridePresented(!appAccessOnboardingResolvedRegionLabel());
    resetAppAccessOnboardingInputState();
    Q_EMIT formChanged();

    const std::optional<QString> jurisdiction = resolvedAppAccessOnboardingJurisdiction();
    if (!jurisdiction) {
        showOnboardingCard(m_access);
        m_access.setAppAccessOnboardingRegionOverridePresented(true);
        setStatus(kChooseRegion);
        co_return;
    }

    std::optional<PlumoraAppAccessGateRequirements> requirements;
    std::exception_ptr failure;
    try {
        requirements = co_await m_service.fetchRequirements(*jurisdiction);
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    context.checkCancellation();
    if (!isCurrentFlow(generation))
        co_return;
    if (failure) {
        showOnboardingCard(m_access);
        setStatus(failureDescription(failure));
        co_return;
    }
    m_access.setAppAccessOnboardingRequirements(requirements);
    prepareAppAccessOnboardingInputState(*requirements);
    if (requirements->shouldDisplay) {
        showOnboardingCard(m_access);
        co_return;
    }

    std::optional<PlumoraAppAccessGateEvaluation> evaluation;
    try {
        evaluation = co_await m_service.evaluate(*jurisdiction, std::nullopt, std::nullopt);
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    context.checkCancellation();
    if (!isCurrentFlow(generation))
        co_return;
    if (failure) {
        showOnboardingCard(m_access);
        setStatus(failureDescription(failure));
        co_return;
    }
    m_access.setAppAccessOnboardingPending(false);
    co_await completeAppAccessOnboarding(context, continuation, *evaluation, generation);
}

QCoro::Task<> AppAccessOnboardingFlow::submitAppAccessOnboarding(TaskContext context)
{
    if (m_access.appAccessOnboardingPending() || !m_continuation)
        co_return;
    const AppAccessOnboardingContinuation continuation = *m_continuation;
    const std::uint64_t generation = m_flowGeneration;
    const std::optional<QString> jurisdiction = resolvedAppAccessOnboardingJurisdiction();
    if (!jurisdiction) {
        m_access.setAppAccessOnboardingRegionOverridePresented(true);
        setStatus(kChooseRegion);
        co_return;
    }
    m_access.setAppAccessOnboardingPending(true);
    const auto stop = [this](const QString& status) {
        setStatus(status);
        m_access.setAppAccessOnboardingPending(false);
    };

    std::exception_ptr failure;
    const auto& loaded = m_access.appAccessOnboardingRequirements();
    if (!loaded || loaded->jurisdiction != *jurisdiction) {
        std::optional<PlumoraAppAccessGateRequirements> requirements;
        try {
            requirements = co_await m_service.fetchRequirements(*jurisdiction);
        } catch (const TaskCancelled&) {
            throw;
        } catch (...) {
            failure = std::current_exception();
        }
        context.checkCancellation();
        if (!isCurrentFlow(generation))
            co_return;
        if (failure) {
            stop(failureDescription(failure));
            co_return;
        }
        m_access.setAppAccessOnboardingRequirements(requirements);
        prepareAppAccessOnboardingInputState(*requirements);
    }

    std::optional<QDate> dateOfBirth;
    std::optional<int> age;
    if (m_access.appAccessOnboardingRequirements()->shouldDisplay) {
        switch (appAccessOnboardingCollectionMethod()) {
        case CollectionMethod::dateOfBirth:
            if (!m_access.appAccessOnboardingHasEditedDateOfBirth()) {
                stop(QStringLiteral("Add a birthday to continue."));
                co_return;
            }
            dateOfBirth = birthday();
            break;
        case CollectionMethod::age:
            if (!m_access.appAccessOnboardingHasEditedAge()) {
                stop(QStringLiteral("Choose an age to continue."));
                co_return;
            }
            age = m_access.appAccessOnboardingAge();
            break;
        case CollectionMethod::unsupported:
        case CollectionMethod::notRequired:
            stop(QStringLiteral("This region uses an age gate Fablewisp doesn't support yet."));
            co_return;
        }
    }

    std::optional<PlumoraAppAccessGateEvaluation> evaluation;
    try {
        evaluation = co_await m_service.evaluate(*jurisdiction, dateOfBirth, age);
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    context.checkCancellation();
    if (!isCurrentFlow(generation))
        co_return;
    if (failure) {
        stop(failureDescription(failure));
        co_return;
    }
    co_await completeAppAccessOnboarding(context, continuation, *evaluation, generation);
    if (isCurrentFlow(generation))
        m_access.setAppAccessOnboardingPending(false);
}

QCoro::Task<> AppAccessOnboardingFlow::completeAppAccessOnboarding(
    TaskContext context, AppAccessOnboardingContinuation continuation,
    PlumoraAppAccessGateEvaluation evaluation, std::uint64_t generation)
{
    using Kind = AppAccessOnboardingContinuation::Kind;
    if (continuation.kind == Kind::repairAuthenticatedAccount) {
        co_await completeRepair(context, std::move(evaluation), generation);
        co_return;
    }
    const PlumoraAppAccessGateRecord& record = evaluation.record;
    if (!record.allowedToUseApp) {
        const QString explanation = AppAccessBlockedExplanation::resolvedAppAccessBlockedMessage(
            evaluation, m_access.appAccessOnboardingRequirements());
        resetAppAccessOnboardingFlow(true);
        presentBlocked(explanation);
        co_return;
    }
    resetAppAccessOnboardingFlow(false);
    switch (continuation.kind) {
    case Kind::credentialsCreateAccount:
        co_await m_signIn.performCredentialAuthentication(context, PlumoraProfileAuthMode::createAccount,
                                                          continuation.email, continuation.password,
                                                          continuation.displayName, record);
        break;
    case Kind::oauthCreateAccount:
        m_access.setPendingProviderAppAccessGateRecord(record);
        co_await m_signIn.beginOAuthProfileAuthenticationRequest(context, continuation.provider);
        break;
    case Kind::web3CreateAccount:
        m_access.setPendingProviderAppAccessGateRecord(record);
        co_await m_signIn.beginWeb3ProfileAuthenticationRequest(context);
        break;
    case Kind::repairAuthenticatedAccount:
        break;
    }
}

QCoro::Task<> AppAccessOnboardingFlow::completeRepair(TaskContext context,
                                                      PlumoraAppAccessGateEvaluation evaluation,
                                                      std::uint64_t generation)
{
    std::optional<PlumoraUserProfile> saved;
    std::exception_ptr failure;
    try {
        saved = co_await m_signIn.updateAppAccessGateRecord(context, evaluation.record);
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!isCurrentFlow(generation))
        co_return;
    if (failure) {
        const QString description = failureDescription(failure);
        m_signIn.setSignInStatusMessage(description);
        setStatus(description);
        co_return;
    }
    resetAppAccessOnboardingFlow(true);
    const bool applied = co_await m_signIn.applyAuthenticatedProfileState(
        context, *saved, m_signIn.loadGeneration(), true, true, true, false);
    if (!applied)
        co_return;
    if (evaluation.record.allowedToUseApp) {
        m_signIn.loadDriveForCurrentUser();
        m_signIn.setSignInStatusMessage(std::nullopt);
        m_signIn.setAppStatusMessage(QStringLiteral("Birthday check complete"));
        co_return;
    }
    // The reset has cleared the requirements: the sentence carries no regional rule.
    presentBlocked(AppAccessBlockedExplanation::resolvedAppAccessBlockedMessage(
        evaluation, m_access.appAccessOnboardingRequirements()));
}

void AppAccessOnboardingFlow::presentBlocked(const QString& explanation)
{
    m_signIn.setSignInStatusMessage(explanation);
    m_signIn.setAppStatusMessage(QStringLiteral("Fablewisp is unavailable for this account"));
    m_signIn.presentProfileMenuRoute();
}

void AppAccessOnboardingFlow::submit()
{
    startTask(m_clock, &m_tasks, QStringLiteral("access gate submission"),
              [this](TaskContext context) { return submitAppAccessOnboarding(context); });
}

} // namespace plumora
