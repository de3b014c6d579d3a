#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Errors.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Models/PlumoraLinkedWallet.h"
#include "PlumoraCore/Models/PlumoraWeb3Link.h"
#include "PlumoraServices/Backend/BackendServiceError.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

namespace plumora {

class BackendClient;

enum class SupabaseWalletLinkServiceErrorKind {
    requestTimedOut,
    missingConfiguration,
    missingAuthenticatedUser,
    walletLinkingUnavailable,
    invalidLinkRequest,
};

// The wallet side of the account, read only: the newest "thirdweb" row of "user_wallets", and
// what became of one wallet-link request ("plumora_get_wallet_link_request"). The link itself
// reaches the backend from the bridge page. Each call runs under a 15-second limit on the
// clock; without a client every call fails at once with missingConfiguration. Main thread.
class SupabaseWalletLinkService : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::seconds operationTimeout{15};

    class ServiceError : public BackendServiceError<SupabaseWalletLinkServiceErrorKind>
    {
    public:
        static ServiceError requestTimedOut(const QString& action);
        static ServiceError missingConfiguration();
        static ServiceError missingAuthenticatedUser();
        static ServiceError walletLinkingUnavailable();
        static ServiceError invalidLinkRequest();

        // The action label of requestTimedOut (and of the other cases that carry one); else empty.
        const QString& action() const { return detail(); }

    private:
        ServiceError(Kind kind, QString detail, const QString& description)
            : BackendServiceError(kind, std::move(detail), description)
        {
        }
    };

    SupabaseWalletLinkService(std::shared_ptr<BackendClient> client, Clock& clock, QObject* parent = nullptr);
    ~SupabaseWalletLinkService() override;

    bool isConfigured() const { return m_client != nullptr; }

    // Label "Load linked wallet": the thirdweb wallet linked last, as stored; none when there
    // is none.
    QCoro::Task<std::optional<PlumoraLinkedWallet>> currentThirdwebWallet(TaskContext context);
    // Label "Load wallet link status": invalidLinkRequest when the backend knows no such
    // request for this user.
    QCoro::Task<PlumoraWeb3LinkRequestResolution> thirdwebLinkRequestStatus(TaskContext context,
                                                                            QUuid requestID);

    // A backend without the wallet tables or functions answers walletLinkingUnavailable; a
    // gateway or request time-out requestTimedOut(action); anything else passes unchanged.
    static std::exception_ptr mapNetworkError(std::exception_ptr error, const QString& action);
    // On the lower-cased server text: a wallet table named as missing.
    static bool walletLinkingProvisioningMissing(const QString& text);
    // On the lower-cased server text: a wallet function of ours named as missing.
    static bool walletLinkingFunctionsMissing(const QString& text);

private:
    void requireSignedIn() const;

    std::shared_ptr<BackendClient> m_client;
    Clock& m_clock;
};

} // namespace plumora
