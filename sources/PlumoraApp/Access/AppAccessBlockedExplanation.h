#pragma once

#include "PlumoraCore/Models/PlumoraAppAccessGateRecord.h"

#include <QString>

#include <optional>

namespace plumora::AppAccessBlockedExplanation {

// The region's age rule in one clause ("under 13 is blocked."); none when the requirements name
// no usable age (present and at least 1). The minimum age counts only without the other two.
std::optional<QString> kIDAgeRuleSummary(const PlumoraAppAccessGateRequirements& requirements);
// The provider's status says "PROHIBITED" or "CHALLENGE" (any case, blanks around).
bool isExplicitKIDBlockingAgeStatus(const std::optional<QString>& ageStatus);
// The server's reason already speaks of the age lock.
bool serverReasonAlreadyExplainsKIDAgeLock(const std::optional<QString>& blockingReason);

// Why a stored record locks the account, worded from its age status and, when known, the
// region's rule. No record gives the general sentence.
QString resolvedAppAccessBlockedMessage(const std::optional<PlumoraAppAccessGateRecord>& record,
                                        const std::optional<PlumoraAppAccessGateRequirements>& requirements);
// Why an evaluation blocked: the sentence from the region's rule unless the server's own reason
// already explains the lock (and the status is no explicit block); without a rule the server's
// reason when it gave one.
QString resolvedAppAccessBlockedMessage(const PlumoraAppAccessGateEvaluation& evaluation,
                                        const std::optional<PlumoraAppAccessGateRequirements>& requirements);

} // namespace plumora::AppAccessBlockedExplanation
