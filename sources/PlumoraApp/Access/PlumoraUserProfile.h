#pragma once

#include "PlumoraApp/Access/PlumoraAppAccessGate.h"

#include <QString>

#include <optional>

namespace plumora {

// The signed-in account, or the guest when nobody is signed in.
struct PlumoraUserProfile
{
    std::optional<QString> id;
    std::optional<QString> email;
    QString displayName;
    bool isAuthenticated = false;
    // The access gate's verdict stored on the account, when it has one.
    std::optional<PlumoraAppAccessGateRecord> appAccessGateRecord;

    static PlumoraUserProfile guest() { return {}; }

    bool operator==(const PlumoraUserProfile&) const = default;
};

} // namespace plumora
