#include "PlumoraServices/Backend/SupabaseRewardGrantService.h"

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
    const Json reply = co_await client->invokeFunction(QString::fromLatin1(functionName), body);
    RewardGrantDrainReply decoded = record::decode<RewardGrantDrainReply>(reply);
    co_return decoded;
}

PLUMORA_JSON_RECORD_INSTANTIATE(RewardGrantVerdict);
PLUMORA_JSON_RECORD_INSTANTIATE(RewardGrantDrainReply);

} // namespace plumora
