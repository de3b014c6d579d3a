#pragma once

#include "PlumoraServices/Backend/SupabaseTokenShopService.h"

#include <map>
#include <optional>
#include <set>
#include <vector>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// What the token wallet and the shop show: the balance, the catalogue's loading state, what the
// account owns, purchases in flight, and the item being tried on.

class ShopStateModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // Token balance of the wallet.
    Q_PROPERTY(int tokenBalance READ tokenBalance NOTIFY tokenBalanceChanged)
    // The wallet is being loaded.
    Q_PROPERTY(bool walletLoading READ walletLoading NOTIFY walletLoadingChanged)
    // A token bundle checkout in the browser is awaited.
    Q_PROPERTY(bool tokenBundleCheckoutPending READ tokenBundleCheckoutPending NOTIFY
                   tokenBundleCheckoutPendingChanged)
    // Item being tried on or focused in the preview; empty when none.
    Q_PROPERTY(QString previewFocusItemID READ previewFocusItemIDText NOTIFY previewFocusItemIDChanged)
    // The live try-on is running.
    Q_PROPERTY(bool shopPreviewActive READ shopPreviewActive WRITE setShopPreviewActive NOTIFY
                   shopPreviewActiveChanged)
    // Item whose purchase confirmation is shown; empty when none.
    Q_PROPERTY(QString shopPurchaseConfirmItemID READ shopPurchaseConfirmItemIDText NOTIFY
                   shopPurchaseConfirmItemIDChanged)
    // Item for which the too-few-tokens prompt is shown; empty when none.
    Q_PROPERTY(QString shopInsufficientPromptItemID READ shopInsufficientPromptItemIDText NOTIFY
                   shopInsufficientPromptItemIDChanged)
    // The catalogue is being loaded.
    Q_PROPERTY(bool shopLoading READ shopLoading NOTIFY shopLoadingChanged)
    // The last catalogue load failed.
    Q_PROPERTY(bool shopLoadFailed READ shopLoadFailed NOTIFY shopLoadFailedChanged)
    // A catalogue load has succeeded in this process.
    Q_PROPERTY(bool shopCatalogLoadedAtLeastOnce READ shopCatalogLoadedAtLeastOnce NOTIFY
                   shopCatalogLoadedAtLeastOnceChanged)

public:
    explicit ShopStateModel(QObject* parent = nullptr);
    ~ShopStateModel() override;

    int tokenBalance() const { return m_tokenBalance; }
    void setTokenBalance(int value);
    bool walletLoading() const { return m_walletLoading; }
    void setWalletLoading(bool value);
    bool tokenBundleCheckoutPending() const { return m_tokenBundleCheckoutPending; }
    void setTokenBundleCheckoutPending(bool value);
    // Display price of each payment product; a bundle without one shows its built-in price.
    const std::map<QString, QString>& stripeProductPrices() const { return m_stripeProductPrices; }
    void setStripeProductPrices(const std::map<QString, QString>& value);
    // The items on sale, as the last successful load found them.
    const std::vector<ShopCatalogItem>& shopCatalogItems() const { return m_shopCatalogItems; }
    void setShopCatalogItems(const std::vector<ShopCatalogItem>& value);
    // Shop items the account owns.
    const std::set<QString>& ownedShopItemIDs() const { return m_ownedShopItemIDs; }
    void setOwnedShopItemIDs(const std::set<QString>& value);
    // Purchases in flight, by item id.
    const std::set<QString>& shopPurchasePending() const { return m_shopPurchasePending; }
    void setShopPurchasePending(const std::set<QString>& value);
    const std::optional<QString>& previewFocusItemID() const { return m_previewFocusItemID; }
    void setPreviewFocusItemID(const std::optional<QString>& value);
    bool shopPreviewActive() const { return m_shopPreviewActive; }
    void setShopPreviewActive(bool value);
    const std::optional<QString>& shopPurchaseConfirmItemID() const { return m_shopPurchaseConfirmItemID; }
    void setShopPurchaseConfirmItemID(const std::optional<QString>& value);
    const std::optional<QString>& shopInsufficientPromptItemID() const
    {
        return m_shopInsufficientPromptItemID;
    }
    void setShopInsufficientPromptItemID(const std::optional<QString>& value);
    bool shopLoading() const { return m_shopLoading; }
    void setShopLoading(bool value);
    bool shopLoadFailed() const { return m_shopLoadFailed; }
    void setShopLoadFailed(bool value);
    bool shopCatalogLoadedAtLeastOnce() const { return m_shopCatalogLoadedAtLeastOnce; }
    void setShopCatalogLoadedAtLeastOnce(bool value);

Q_SIGNALS:
    void tokenBalanceChanged();
    void walletLoadingChanged();
    void tokenBundleCheckoutPendingChanged();
    void stripeProductPricesChanged();
    void shopCatalogItemsChanged();
    void ownedShopItemIDsChanged();
    void shopPurchasePendingChanged();
    void previewFocusItemIDChanged();
    void shopPreviewActiveChanged();
    void shopPurchaseConfirmItemIDChanged();
    void shopInsufficientPromptItemIDChanged();
    void shopLoadingChanged();
    void shopLoadFailedChanged();
    void shopCatalogLoadedAtLeastOnceChanged();

private:
    QString previewFocusItemIDText() const { return m_previewFocusItemID.value_or(QString()); }
    QString shopPurchaseConfirmItemIDText() const { return m_shopPurchaseConfirmItemID.value_or(QString()); }
    QString shopInsufficientPromptItemIDText() const
    {
        return m_shopInsufficientPromptItemID.value_or(QString());
    }
    int m_tokenBalance = 0;
    bool m_walletLoading = false;
    bool m_tokenBundleCheckoutPending = false;
    std::map<QString, QString> m_stripeProductPrices;
    std::vector<ShopCatalogItem> m_shopCatalogItems;
    std::set<QString> m_ownedShopItemIDs;
    std::set<QString> m_shopPurchasePending;
    std::optional<QString> m_previewFocusItemID;
    bool m_shopPreviewActive = false;
    std::optional<QString> m_shopPurchaseConfirmItemID;
    std::optional<QString> m_shopInsufficientPromptItemID;
    bool m_shopLoading = false;
    bool m_shopLoadFailed = false;
    bool m_shopCatalogLoadedAtLeastOnce = false;
};

} // namespace plumora
