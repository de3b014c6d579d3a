#pragma once

#include "PlumoraAppSupport/JsonRecordFields.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace plumora {

// The access gate's stored verdict for one account.
struct PlumoraAppAccessGateRecord
{
    bool allowedToUseApp = false;
    QString jurisdiction;
    QDateTime evaluatedAt;
    std::optional<QString> ageStatus;
    std::optional<QString> sessionID;
    std::optional<QString> kuid;

    bool operator==(const PlumoraAppAccessGateRecord&) const = default;
    // The same verdict in everything the account's copy keeps exactly: the evaluation time is
    // not compared, as that copy holds it to whole seconds.
    bool matchesPersistedState(const PlumoraAppAccessGateRecord& other) const;

    static constexpr auto jsonFields()
    {
        using R = PlumoraAppAccessGateRecord;
        return std::tuple{record::field("allowedToUseApp", &R::allowedToUseApp),
                          record::field("jurisdiction", &R::jurisdiction),
                          record::field("evaluatedAt", &R::evaluatedAt),
                          record::field("ageStatus", &R::ageStatus),
                          record::field("sessionId", &R::sessionID),
                          record::field("kuid", &R::kuid)};
    }
};
PLUMORA_JSON_RECORD_EXTERN(PlumoraAppAccessGateRecord);

// What the gate asks for in one region.
struct PlumoraAppAccessGateRequirements
{
    QString jurisdiction;
    // The gate's form is shown for the region.
    bool shouldDisplay = false;
    bool shouldCollectDateOfBirth = false;
    // The region's age thresholds in years.
    std::optional<int> minimumAge;
    std::optional<int> digitalConsentAge;
    std::optional<int> civilAge;
    // The provider's names of the accepted ways to collect age, in the provider's order.
    std::vector<QString> approvedAgeCollectionMethods;

    bool operator==(const PlumoraAppAccessGateRequirements&) const = default;
};

// The gate's answer to an evaluation or a session refresh.
struct PlumoraAppAccessGateEvaluation
{
    PlumoraAppAccessGateRecord record;
    // The server's own reason for a block.
    std::optional<QString> blockingReason;

    bool operator==(const PlumoraAppAccessGateEvaluation&) const = default;
};

} // namespace plumora
