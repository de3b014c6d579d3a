#include "PlumoraServices/Backend/SupabaseTokenWalletService.h"

#include "PlumoraAppSupport/JsonRecord.h"
#include "PlumoraServices/Backend/BackendClient.h"

namespace plumora {

SupabaseTokenWalletService::SupabaseTokenWalletService(std::shared_ptr<BackendClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<qint64> SupabaseTokenWalletService::balance()
{
    const std::shared_ptr<BackendClient> client = m_client;
    // Named before the wait: GCC 12 mishandles temporaries built inside co_await.
    const QString name = QString::fromLatin1(functionName);
    QCoro::Task<Json> call = client->invokeFunction(name, Json::object());
    const Json reply = co_await std::move(call);
    const qint64 balance = record::decode<TokenWalletReply>(reply).balance;
    co_return balance;
}

PLUMORA_JSON_RECORD_INSTANTIATE(TokenWalletReply);

} // namespace plumora
