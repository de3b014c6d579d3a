#include "PlumoraApp/Shop/ShopStateModel.h"

#include "PlumoraAppSupport/Published.h"

namespace plumora {

ShopStateModel::ShopStateModel(QObject* parent) : QObject(parent) {}

ShopStateModel::~ShopStateModel() = default;

void ShopStateModel::setTokenBalance(int value)
{
    if (published::assignValue(m_tokenBalance, value))
        Q_EMIT tokenBalanceChanged();
}

void ShopStateModel::setWalletLoading(bool value)
{
    if (published::assignValue(m_walletLoading, value))
        Q_EMIT walletLoadingChanged();
}

void ShopStateModel::setTokenBundleCheckoutPending(bool value)
{
    if (published::assignValue(m_tokenBundleCheckoutPending, value))
        Q_EMIT tokenBundleCheckoutPendingChanged();
}

void ShopStateModel::setStripeProductPrices(const std::map<QString, QString>& value)
{
    if (published::assignValue(m_stripeProductPrices, value))
        Q_EMIT stripeProductPricesChanged();
}

void ShopStateModel::setShopCatalogItems(const std::vector<ShopCatalogItem>& value)
{
    if (published::assignValue(m_shopCatalogItems, value))
        Q_EMIT shopCatalogItemsChanged();
}

void ShopStateModel::setOwnedShopItemIDs(const std::set<QString>& value)
{
    if (published::assignValue(m_ownedShopItemIDs, value))
        Q_EMIT ownedShopItemIDsChanged();
}

void ShopStateModel::setShopPurchasePending(const std::set<QString>& value)
{
    if (published::assignValue(m_shopPurchasePending, value))
        Q_EMIT shopPurchasePendingChanged();
}

void ShopStateModel::setPreviewFocusItemID(const std::optional<QString>& value)
{
    if (published::assignValue(m_previewFocusItemID, value))
        Q_EMIT previewFocusItemIDChanged();
}

void ShopStateModel::setShopPreviewActive(bool value)
{
    if (published::assignValue(m_shopPreviewActive, value))
        Q_EMIT shopPreviewActiveChanged();
}

void ShopStateModel::setShopPurchaseConfirmItemID(const std::optional<QString>& value)
{
    if (published::assignValue(m_shopPurchaseConfirmItemID, value))
        Q_EMIT shopPurchaseConfirmItemIDChanged();
}

void ShopStateModel::setShopInsufficientPromptItemID(const std::optional<QString>& value)
{
    if (published::assignValue(m_shopInsufficientPromptItemID, value))
        Q_EMIT shopInsufficientPromptItemIDChanged();
}

void ShopStateModel::setShopLoading(bool value)
{
    if (published::assignValue(m_shopLoading, value))
        Q_EMIT shopLoadingChanged();
}

void ShopStateModel::setShopLoadFailed(bool value)
{
    if (published::assignValue(m_shopLoadFailed, value))
        Q_EMIT shopLoadFailedChanged();
}

void ShopStateModel::setShopCatalogLoadedAtLeastOnce(bool value)
{
    if (published::assignValue(m_shopCatalogLoadedAtLeastOnce, value))
        Q_EMIT shopCatalogLoadedAtLeastOnceChanged();
}

} // namespace plumora
