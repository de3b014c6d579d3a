#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace plumora {

// The wallet linked to the signed-in account: one row of the backend's "user_wallets", as
// stored (the address is not normalised).
struct PlumoraLinkedWallet
{
    // The provider kind; "thirdweb" for wallets linked through the bridge page.
    QString walletType;
    QString walletAddress;
    std::optional<QDateTime> linkedAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QString> providerUserID;
    std::optional<QString> providerStrategy;

    bool operator==(const PlumoraLinkedWallet&) const = default;
};

} // namespace plumora
