#pragma once

#include "PlumoraAppSupport/JsonRecord.h"

#include <QDateTime>
#include <QString>

#include <optional>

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

} // namespace plumora
