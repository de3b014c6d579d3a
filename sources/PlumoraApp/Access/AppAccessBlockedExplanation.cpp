#include "PlumoraApp/Access/AppAccessBlockedExplanation.h"

namespace plumora::AppAccessBlockedExplanation {

namespace {

std::optional<int> usable(const std::optional<int>& age)
{
    if (age && *age >= 1)
        return age;
    return std::nullopt;
}

QString blockedUnder(int age)
{
    return QStringLiteral("under ") + QString::number(age) + QStringLiteral(" is blocked.");
}

QString adultSetupUnder(int age)
{
    return QStringLiteral("under ") + QString::number(age) +
           QStringLiteral(" requires adult setup that Fablewisp does not support yet.");
}

QString normalisedStatus(const std::optional<PlumoraAppAccessGateRecord>& record)
{
    if (!record || !record->ageStatus)
        return {};
    return record->ageStatus->trimmed().toUpper();
}

} // namespace

std::optional<QString> kIDAgeRuleSummary(const PlumoraAppAccessGateRequirements& requirements)
{
    const auto consent = usable(requirements.digitalConsentAge);
    const auto civil = usable(requirements.civilAge);
    const auto minimum = usable(requirements.minimumAge);
    if (consent && !civil)
        return blockedUnder(*consent);
    if (consent && civil && *consent < *civil)
        return QStringLiteral("under ") + QString::number(*consent) + QStringLiteral(" is blocked; ") +
               adultSetupUnder(*civil);
    if (civil)
        return adultSetupUnder(*civil);
    if (minimum)
        return blockedUnder(*minimum);
    return std::nullopt;
}

bool isExplicitKIDBlockingAgeStatus(const std::optional<QString>& ageStatus)
{
    if (!ageStatus)
        return false;
    const QString status = ageStatus->trimmed().toUpper();
    return status == QStringLiteral("PROHIBITED") || status == QStringLiteral("CHALLENGE");
}

bool serverReasonAlreadyExplainsKIDAgeLock(const std::optional<QString>& blockingReason)
{
    if (!blockingReason || blockingReason->isEmpty())
        return false;
    const QString reason = blockingReason->toLower();
    for (const char* word : {"k-id", "age", "under", "adult", "parent"})
        if (reason.contains(QLatin1String(word)))
            return true;
    return false;
}

QString resolvedAppAccessBlockedMessage(const std::optional<PlumoraAppAccessGateRecord>& record,
                                        const std::optional<PlumoraAppAccessGateRequirements>& requirements)
{
    const std::optional<QString> rule = requirements ? kIDAgeRuleSummary(*requirements) : std::nullopt;
    const QString status = normalisedStatus(record);
    if (status == QStringLiteral("PROHIBITED"))
        return rule
                   ? QStringLiteral("Fablewisp is locked for this age check because K-ID marked it below the "
                                    "minimum age for this region: ") +
                         *rule
                   : QStringLiteral(
                         "Fablewisp is locked for this account because K-ID marked the age check "
                         "below the minimum age for its region. Some regions block under-13 access; "
                         "others require adult setup under 18 that Fablewisp does not support yet.");
    if (status == QStringLiteral("CHALLENGE"))
        return rule ? QStringLiteral("Fablewisp is locked for this age check because K-ID requires adult or "
                                     "parent setup in this region: ") +
                          *rule
                    : QStringLiteral(
                          "Fablewisp is locked for this account because K-ID requires adult or parent "
                          "setup for the age check. Fablewisp does not support that handoff yet.");
    return rule ? QStringLiteral(
                      "Fablewisp is locked for this account by K-ID under this region's age rule: ") +
                      *rule
                : QStringLiteral(
                      "Fablewisp access is locked for this account by K-ID. Some regions block "
                      "under-13 access; others require adult setup under 18 that Fablewisp does not "
                      "support yet.");
}

QString resolvedAppAccessBlockedMessage(const PlumoraAppAccessGateEvaluation& evaluation,
                                        const std::optional<PlumoraAppAccessGateRequirements>& requirements)
{
    std::optional<QString> reason = evaluation.blockingReason;
    if (reason)
        reason = reason->trimmed();
    const bool knownRule = requirements && kIDAgeRuleSummary(*requirements);
    if (knownRule && (isExplicitKIDBlockingAgeStatus(evaluation.record.ageStatus) ||
                      !serverReasonAlreadyExplainsKIDAgeLock(reason)))
        return resolvedAppAccessBlockedMessage(std::optional(evaluation.record), requirements);
    if (reason && !reason->isEmpty())
        return *reason;
    return resolvedAppAccessBlockedMessage(std::optional(evaluation.record), requirements);
}

} // namespace plumora::AppAccessBlockedExplanation
