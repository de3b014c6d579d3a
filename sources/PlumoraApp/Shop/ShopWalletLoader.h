#pragma once

#include "PlumoraAppSupport/Diagnostics/DiagnosticsEvent.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraServices/Backend/SupabaseTokenWalletService.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace plumora {

class AppSettingsModel;
class BackendClient;
class Clock;
class PlumoraDiagnosticsStore;
class ShopStateModel;
class UserStateModel;

// Reloads the wallet's balance from the backend into the shop's state, for the signed-in user.
// One load at a time. A change of user bumps the user generation: the running load's answer is
// then dropped, so one user's balance never lands in the next user's wallet. Main thread.
class ShopWalletLoader : public QObject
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
        // The token shop's client; none: the wallet is never loaded.
        std::shared_ptr<BackendClient> walletClient;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };

    explicit ShopWalletLoader(const Parts& parts, QObject* parent = nullptr);
    ~ShopWalletLoader() override;

    // Loads the signed-in user's balance into ShopStateModel::tokenBalance when the token shop
    // is not "off" or the quest reward bundle is "enabled"; walletLoading is true meanwhile.
    // With `force` false it does nothing while a load runs; `force` true starts over. A failed
    // load keeps the balance. The result reaches views through the shop's state only.
    Q_INVOKABLE void refreshWallet(bool force);

    const SupabaseTokenWalletService* service() const { return m_service.get(); }

private:
    bool walletShown() const;
    void userChanged();
    QCoro::Task<> load(TaskContext context, GenerationCounter::Value user);
    void record(PlumoraDiagnosticsLogLevel level, const QString& message,
                const DiagnosticsMetadata& metadata) const;

    Parts m_parts;
    std::unique_ptr<SupabaseTokenWalletService> m_service;
    GenerationCounter m_userGeneration;
    // The user generation the running load began under.
    GenerationCounter::Value m_loadUser = 0;
    // Last: its task reads the members above.
    SerialTask m_load;
};

} // namespace plumora
