// The read side of the engagement loop for the current user: the mission ledger and food counts.
#include "PlumoraApp/UserState/UserStateModel.h"

namespace plumora {

Json UserStateModel::missionLedgerState() const
{
    if (!featureEnabled(m_featureFlags.quests) || !m_stateUserKey)
        return Json::object();
    const auto stored = m_missionLedgerStateByUserKey.find(*m_stateUserKey);
    return stored == m_missionLedgerStateByUserKey.end() ? Json::object() : stored->second;
}

qint64 UserStateModel::inventoryFoodQuantity(PlumoraInventoryFood food) const
{
    const auto& counts = m_stateUserKey ? inventoryLedgerState(*m_stateUserKey).foodCounts
                                        : PlumoraInventoryFoods::defaultCounts();
    const auto found = counts.find(food);
    return found != counts.end() ? found->second : PlumoraInventoryFoods::defaultCount(food);
}

} // namespace plumora
