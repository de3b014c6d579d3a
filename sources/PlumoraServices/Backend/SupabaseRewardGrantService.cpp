#include "PlumoraServices/Backend/SupabaseRewardGrantService.h"

#include "PlumoraAppSupport/JsonRecord.h"
#include "PlumoraServices/Backend/BackendClient.h"

namespace plumora {

SupabaseRewardGrantService::SupabaseRewardGrantService(std::shared_ptr<BackendClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<RewardGrantDrainReply> SupabaseRewardGrantService::drain(std::vector<PlumoraPendingGrant> grants)
{
    const Json body{{"grants", record::encode(grants)}};
    const std::shared_ptr<BackendClient> client = m_client;
    // Named before the wait: GCC 12 mishandles temporaries built inside co_await.
    const QString name = QString::fromLatin1(functionName);
    QCoro::Task<Json> call = client->invokeFunction(name, body);
    const Json reply = co_await std::move(call);
    RewardGrantDrainReply decoded = record::decode<RewardGrantDrainReply>(reply);
    co_return decoded;
}

PLUMORA_JSON_RECORD_INSTANTIATE(RewardGrantVerdict);
PLUMORA_JSON_RECORD_INSTANTIATE(RewardGrantDrainReply);

} // namespace plumora
