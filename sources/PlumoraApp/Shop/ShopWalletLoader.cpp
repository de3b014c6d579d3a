#include "PlumoraApp/Shop/ShopWalletLoader.h"

#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Shop/ShopStateModel.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace plumora {

ShopWalletLoader::ShopWalletLoader(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts),
      m_service(parts.walletClient ? std::make_unique<SupabaseTokenWalletService>(parts.walletClient)
                                   : nullptr),
      m_load(parts.clock, this, QStringLiteral("wallet load"))
{
    connect(&m_parts.userState, &UserStateModel::stateUserKeyChanged, this, &ShopWalletLoader::userChanged);
}

ShopWalletLoader::~ShopWalletLoader() = default;

void ShopWalletLoader::refreshWallet(bool force)
{
    if (!m_service || !m_parts.userState.stateUserKey() || !walletShown())
        return;
    // A load begun for the user before this one only waits for its answer to be dropped.
    const GenerationCounter::Value user = m_userGeneration.current();
    if (!force && m_load.isRunning() && m_loadUser == user)
        return;
    m_loadUser = user;
    m_parts.shop.setWalletLoading(true);
    m_load.start([this, user](TaskContext context) { return load(context, user); });
}

bool ShopWalletLoader::walletShown() const
{
    const PlumoraFeatureFlags& flags = m_parts.settings.featureFlags();
    return flags.tokenShop != PlumoraFeatureAvailability::off ||
           flags.questRewardBundle == PlumoraFeatureAvailability::enabled;
}

void ShopWalletLoader::userChanged()
{
    m_userGeneration.advance();
    m_parts.shop.setWalletLoading(false);
}

QCoro::Task<> ShopWalletLoader::load(TaskContext context, GenerationCounter::Value user)
{
    std::optional<qint64> balance;
    QString failure;
    try {
        QCoro::Task<qint64> request = m_service->balance();
        balance = co_await std::move(request);
    } catch (const std::exception& error) {
        failure = QString::fromStdString(error.what());
    }
    // Before this object is touched again: a newer load owns walletLoading, and a loader that
    // is gone has cancelled its load.
    context.checkCancellation();
    if (!balance)
        record(PlumoraDiagnosticsLogLevel::warning, QStringLiteral("wallet_load_failed"),
               {{QStringLiteral("error"), failure}});
    // Another user's wallet, walletLoading included, is no longer this load's.
    if (!m_userGeneration.isCurrent(user)) {
        record(PlumoraDiagnosticsLogLevel::info, QStringLiteral("wallet_load_dropped"), {});
        co_return;
    }
    if (balance)
        m_parts.shop.setTokenBalance(int(
            std::clamp<qint64>(*balance, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
    m_parts.shop.setWalletLoading(false);
}

void ShopWalletLoader::record(PlumoraDiagnosticsLogLevel level, const QString& message,
                              const DiagnosticsMetadata& metadata) const
{
    if (m_parts.diagnostics)
        m_parts.diagnostics->record(level, QStringLiteral("shop"), message, metadata);
}

} // namespace plumora
