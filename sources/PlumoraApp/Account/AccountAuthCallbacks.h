#pragma once

#include "PlumoraApp/Account/ProfileAuthRequestKind.h"
#include "PlumoraAppSupport/Task.h"

#include <QUrl>

#include <qcoro/qcorotask.h>

#include <optional>

class QObject;

namespace plumora {

class AccessModel;
class AccountNotices;
class AccountProfileApplication;
class AccountProfileService;
class AccountSignInRequest;
class AccountWalletLink;
class AppAccessGateRecordUpkeep;
class Clock;
class ProfileAuthController;
struct AccountPorts;
struct PlumoraWeb3LinkCallback;
struct PlumoraWeb3SignInCallback;

// The addresses that come back to the program after a browser step: a provider's code exchanged
// for a session, a wallet sign-in checked against the running request's nonce, a wallet link
// resolved. The shop's checkout return is left alone.
class AccountAuthCallbacks
{
public:
    // All outlive it; a callback that arrives outside a task runs as a task of `tasks`.
    struct Parts
    {
        Clock& clock;
        QObject& tasks;
        AccessModel& access;
        ProfileAuthController& profileAuth;
        const AccountPorts& ports;
        AccountNotices& notices;
        AccountSignInRequest& request;
        AccountProfileApplication& application;
        AccountWalletLink& walletLink;
        AppAccessGateRecordUpkeep& appAccessGateRecordUpkeep;
        AccountProfileService* profileService = nullptr;
    };
    explicit AccountAuthCallbacks(const Parts& parts);

    // A sign-in, wallet or checkout callback from outside the program.
    QCoro::Task<> handleIncomingAuthCallback(const QUrl& url);
    // The same inside a task (the web sign-in's sheet hands its answer here).
    QCoro::Task<> routeIncomingAuthCallback(TaskContext context, QUrl url);

private:
    QCoro::Task<> exchangeAuthCallback(TaskContext context, QUrl url,
                                       std::optional<ProfileAuthRequestKind> requestKind);
    void handleWeb3SignInCallback(const PlumoraWeb3SignInCallback& callback,
                                  const std::optional<ProfileAuthRequestKind>& requestKind);
    QCoro::Task<> handleWeb3LinkCallback(TaskContext context, PlumoraWeb3LinkCallback callback,
                                         std::optional<ProfileAuthRequestKind> requestKind);

    Clock& m_clock;
    QObject& m_tasks;
    AccessModel& m_access;
    ProfileAuthController& m_profileAuth;
    const AccountPorts& m_ports;
    AccountNotices& m_notices;
    AccountSignInRequest& m_request;
    AccountProfileApplication& m_application;
    AccountWalletLink& m_walletLink;
    AppAccessGateRecordUpkeep& m_appAccessGateRecordUpkeep;
    AccountProfileService* m_profileService;
};

} // namespace plumora
