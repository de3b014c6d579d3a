#pragma once

#include "PlumoraAppSupport/Diagnostics/DiagnosticsEvent.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraServices/Backend/SupabaseTokenShopService.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace plumora {

class AppSettingsModel;
class BackendClient;
class Clock;
class PlumoraDiagnosticsStore;
class ShopStateModel;
class ShopWalletLoader;
class UserStateModel;

// Reloads what the shop shows of the signed-in user from the backend: the wallet's balance, the
// catalog and the items the user owns. A change of user empties all of it at once and drops the
// answer of a load begun for the user before, so one user's purchases never unlock the next
// user's accessories. Main thread.
class ShopStateLoader : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the shop's composition")

public:
    struct Parts
    {
        Clock& clock;
        const UserStateModel& userState;
        const AppSettingsModel& settings;
        ShopStateModel& shop;
        ShopWalletLoader& wallet;
        // The token shop's client; none: the catalog is never loaded.
        std::shared_ptr<BackendClient> shopClient;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };

    explicit ShopStateLoader(const Parts& parts, QObject* parent = nullptr);
    ~ShopStateLoader() override;

    // Does nothing while the token shop is "off", without a signed-in user, or while a load runs
    // (ShopStateModel::shopLoading). Otherwise reloads the wallet, the catalog and the owned
    // items: shopLoading meanwhile, then shopCatalogLoadedAtLeastOnce, or shopLoadFailed with the
    // last catalog and owned items kept. Never fails outward.
    Q_INVOKABLE void refreshShopState();

    // Empties the catalog, the owned items, the purchases in flight, the wallet and the load's
    // flags; the running load's answer is dropped.
    void resetShopStateForSignOut();

private:
    QCoro::Task<> load(TaskContext context, GenerationCounter::Value user);
    void record(PlumoraDiagnosticsLogLevel level, const QString& message,
                const DiagnosticsMetadata& metadata) const;

    Parts m_parts;
    std::unique_ptr<SupabaseTokenShopService> m_service;
    GenerationCounter m_userGeneration;
    // Last: its task reads the members above.
    SerialTask m_load;
};

} // namespace plumora
