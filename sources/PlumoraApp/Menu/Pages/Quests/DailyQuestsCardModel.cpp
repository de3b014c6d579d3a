#include "PlumoraApp/Menu/Pages/Quests/DailyQuestsCardModel.h"

#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/Rewards/RewardGrantQueue.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Shop/ShopStateModel.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Clock.h"

#include <algorithm>
#include <limits>

namespace plumora {

DailyQuestsCardModel::DailyQuestsCardModel(Parts parts, QObject* parent)
    : QObject(parent), m_parts(std::move(parts)), m_chest([this] {
          return m_parts.progression.claimMysteryChest(m_parts.clock.now(), m_parts.calendar());
      }),
      m_countdown(m_parts.clock, m_parts.calendar), m_picker(m_parts.wordOfDayLanguage, m_parts.userState)
{
    connect(&m_parts.shop, &ShopStateModel::tokenBalanceChanged, this, &DailyQuestsCardModel::balanceChanged);
    connect(&m_parts.grants, &RewardGrantQueue::ledgersChanged, this, &DailyQuestsCardModel::balanceChanged);
    // The pending grants are the signed-in user's.
    connect(&m_parts.userState, &UserStateModel::stateUserKeyChanged, this,
            &DailyQuestsCardModel::balanceChanged);
    connect(&m_parts.settings, &AppSettingsModel::featureFlagsChanged, this,
            &DailyQuestsCardModel::balanceChanged);
}

DailyQuestsCardModel::~DailyQuestsCardModel() = default;

bool DailyQuestsCardModel::balanceShown() const
{
    const PlumoraFeatureFlags& flags = m_parts.settings.featureFlags();
    return flags.questRewardBundle == PlumoraFeatureAvailability::enabled ||
           flags.tokenShop == PlumoraFeatureAvailability::enabled;
}

int DailyQuestsCardModel::balance() const
{
    const qint64 total = qint64(m_parts.shop.tokenBalance()) + m_parts.grants.pendingTokenDelta();
    return int(std::clamp<qint64>(total, 0, std::numeric_limits<int>::max()));
}

QString DailyQuestsCardModel::balanceAccessibleName() const
{
    return QStringLiteral("Token balance: %1").arg(balance());
}

void DailyQuestsCardModel::cardShown()
{
    m_chest.reset();
}

} // namespace plumora
