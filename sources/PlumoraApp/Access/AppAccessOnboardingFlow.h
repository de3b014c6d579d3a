#pragma once

#include "PlumoraApp/Access/AppAccessOnboardingContinuation.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Models/PlumoraAppAccessGateRecord.h"
#include "PlumoraCore/Models/PlumoraUserProfile.h"

#include <QDate>
#include <QLocale>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>

namespace plumora {

class AccessGateSignIn;
class AccessModel;
class Clock;
class PlumoraAppAccessGateServicing;

// The access gate's onboarding: asks the region what it requires, collects a birthday or an age
// in the panel's overlay, evaluates it and hands the record on (to the e-mail sign-up, to the
// provider or wallet sign-in as the pending record, or onto the signed-in account being
// repaired). A blocked answer creates nothing and is explained in the sign-in section. The
// form's fields live on the access part; this part owns the rules over them. Every flow carries
// a generation: an answer that arrives after its flow was reset or replaced is dropped.
class AppAccessOnboardingFlow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // Which age input the overlay shows: "dateOfBirth", "age", "unsupported" or "notRequired".
    Q_PROPERTY(QString collectionMethodName READ collectionMethodName NOTIFY formChanged)
    // The notice under the inputs; empty when there is none.
    Q_PROPERTY(QString policyNotice READ policyNoticeText NOTIFY formChanged)
    // Continue is enabled.
    Q_PROPERTY(bool canSubmit READ appAccessOnboardingCanSubmit NOTIFY formChanged)
    // The resolved region as a person reads it; empty when there is none.
    Q_PROPERTY(QString resolvedRegionLabel READ resolvedRegionLabelText NOTIFY formChanged)
    // The overlay shows the country and state inputs rather than the resolved region.
    Q_PROPERTY(bool showsRegionInputs READ showsRegionInputs NOTIFY formChanged)
    // The age slider's lower end: the region's minimum age, else 0.
    Q_PROPERTY(int ageSliderMinimum READ ageSliderMinimum NOTIFY formChanged)
    // The age slider's reading, "13 years old".
    Q_PROPERTY(QString ageAccessibleValue READ ageAccessibleValue NOTIFY formChanged)

public:
    enum class CollectionMethod { unsupported, dateOfBirth, age, notRequired };

    struct Parts
    {
        AccessModel& access;
        PlumoraAppAccessGateServicing& service;
        AccessGateSignIn& signIn;
        Clock& clock;
        QLocale locale = QLocale::system();
    };

    explicit AppAccessOnboardingFlow(Parts parts, QObject* parent = nullptr);
    ~AppAccessOnboardingFlow() override;

    // --- Derived values ---
    std::optional<QString> resolvedAppAccessOnboardingJurisdiction() const;
    std::optional<QString> appAccessOnboardingResolvedRegionLabel() const;
    CollectionMethod appAccessOnboardingCollectionMethod() const;
    QString collectionMethodName() const;
    std::optional<QString> appAccessOnboardingPolicyNotice() const;
    bool appAccessOnboardingCanSubmit() const;
    bool showsRegionInputs() const;
    int ageSliderMinimum() const;
    QString ageAccessibleValue() const;
    // A flow is open: the onboarding waits on a continuation.
    bool isOpen() const { return m_continuation.has_value(); }

    // --- The flow ---
    // Opens a flow (replacing an open one); does nothing with the gate off. Returns once the
    // overlay is up or a silent evaluation has been handled.
    QCoro::Task<> beginAppAccessOnboarding(TaskContext context, AppAccessOnboardingContinuation continuation);
    QCoro::Task<> submitAppAccessOnboarding(TaskContext context);
    // Closes the flow and forgets its inputs and continuation; the region stays.
    void resetAppAccessOnboardingFlow(bool clearPendingProviderGateRecord);
    void resetAppAccessOnboardingInputState();
    void prepareAppAccessOnboardingInputState(const PlumoraAppAccessGateRequirements& requirements);

    // --- The overlay's actions ---
    // Continue: starts the submission and returns at once.
    Q_INVOKABLE void submit();
    // "Edit": shows the country and state inputs.
    Q_INVOKABLE void editRegion();
    // The country picker and the state field: the text trimmed and upper-cased; the region's
    // requirements, the status and the inputs start over.
    Q_INVOKABLE void setCountryCode(const QString& text);
    Q_INVOKABLE void setSubdivisionCode(const QString& text);
    // The birthday field: a whole "YYYY-MM-DD" day up to today is the birthday; anything else
    // (a part typed so far, a later day) leaves no birthday entered.
    Q_INVOKABLE void setBirthdayText(const QString& text);
    // A picked day: held to the month's length and to today.
    void setBirthday(int year, int month, int day);
    // The age slider: its value rounded, halves away from zero.
    Q_INVOKABLE void setAgeFromSlider(double value);
    void setAppAccessOnboardingAge(int age);

Q_SIGNALS:
    void formChanged();

private:
    QString policyNoticeText() const { return appAccessOnboardingPolicyNotice().value_or(QString()); }
    QString resolvedRegionLabelText() const
    {
        return appAccessOnboardingResolvedRegionLabel().value_or(QString());
    }
    QDate birthday() const;
    bool isCurrentFlow(std::uint64_t generation) const { return generation == m_flowGeneration; }
    void regionEdited();
    void setStatus(const std::optional<QString>& message);
    QCoro::Task<> completeAppAccessOnboarding(TaskContext context,
                                              AppAccessOnboardingContinuation continuation,
                                              PlumoraAppAccessGateEvaluation evaluation,
                                              std::uint64_t generation);
    QCoro::Task<> completeRepair(TaskContext context, PlumoraAppAccessGateEvaluation evaluation,
                                 std::uint64_t generation);
    void presentBlocked(const QString& explanation);

    AccessModel& m_access;
    PlumoraAppAccessGateServicing& m_service;
    AccessGateSignIn& m_signIn;
    Clock& m_clock;
    QLocale m_locale;
    std::optional<AppAccessOnboardingContinuation> m_continuation;
    std::uint64_t m_flowGeneration = 0;
    // Owns the submissions the overlay starts. Declared last, so they stop while the state
    // they touch still exists.
    QObject m_tasks;
};

} // namespace plumora
