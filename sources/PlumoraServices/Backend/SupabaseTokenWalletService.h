#pragma once

#include "PlumoraAppSupport/JsonRecordFields.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace plumora {

class BackendClient;

// The wallet as the backend keeps it: the balance the grant drain also reports.
struct TokenWalletReply
{
    qint64 balance = 0;

    bool operator==(const TokenWalletReply&) const = default;
    static constexpr auto jsonFields()
    {
        return std::tuple{record::field("balance", &TokenWalletReply::balance)};
    }
};

PLUMORA_JSON_RECORD_EXTERN(TokenWalletReply);

// Reads the signed-in user's token balance from the backend's "progression-wallet" function:
// {} out, {"balance": integer} back. The backend takes the user from the bearer. Failures throw
// (BackendError, or JsonDecodeError for a reply of the wrong shape).
class SupabaseTokenWalletService
{
public:
    static constexpr auto functionName = "progression-wallet";

    explicit SupabaseTokenWalletService(std::shared_ptr<BackendClient> client);

    QCoro::Task<qint64> balance();

    const std::shared_ptr<BackendClient>& client() const { return m_client; }

private:
    std::shared_ptr<BackendClient> m_client;
};

} // namespace plumora
