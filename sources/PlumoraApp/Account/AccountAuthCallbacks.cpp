#include "PlumoraApp/Account/AccountAuthCallbacks.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Access/AppAccessGateRecordUpkeep.h"
#include "PlumoraApp/Access/ProfileAuthError.h"
#include "PlumoraApp/Account/AccountNotices.h"
#include "PlumoraApp/Account/AccountPorts.h"
#include "PlumoraApp/Account/AccountProfileApplication.h"
#include "PlumoraApp/Account/AccountServices.h"
#include "PlumoraApp/Account/AccountSignInRequest.h"
#include "PlumoraApp/Account/AccountTaskRun.h"
#include "PlumoraApp/Account/AccountWalletLink.h"
#include "PlumoraApp/Account/ProfileAuthController.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/TimedAsyncOperationRunner.h"
#include "PlumoraCore/Models/PlumoraWeb3Link.h"
#include "PlumoraServices/Backend/SupabaseWalletLinkService.h"

#include <QUrlQuery>

namespace plumora {

namespace {

constexpr std::chrono::seconds callbackExchangeLimit{20};

QString shortWalletAddress(const QString& address)
{
    if (address.size() <= 12)
        return address;
    return address.left(6) + QStringLiteral("...") + address.right(4);
}

} // namespace

AccountAuthCallbacks::AccountAuthCallbacks(const Parts& parts)
    : m_clock(parts.clock), m_tasks(parts.tasks), m_access(parts.access), m_profileAuth(parts.profileAuth),
      m_ports(parts.ports), m_notices(parts.notices), m_request(parts.request),
      m_application(parts.application), m_walletLink(parts.walletLink),
      m_appAccessGateRecordUpkeep(parts.appAccessGateRecordUpkeep), m_profileService(parts.profileService)
{
}

QCoro::Task<> AccountAuthCallbacks::handleIncomingAuthCallback(const QUrl& url)
{
    // The callback address is never journalled: it may carry a single-use code.
    TaskBody route = [this, url](TaskContext context) { return routeIncomingAuthCallback(context, url); };
    co_await awaitOwnedTask(m_clock, &m_tasks, QStringLiteral("sign-in callback"), std::move(route));
}

QCoro::Task<> AccountAuthCallbacks::routeIncomingAuthCallback(TaskContext context, QUrl url)
{
    // The shop's checkout return is not a sign-in: it must never reach the code exchange.
    if (url.host() == QStringLiteral("shop-callback"))
        co_return;
    const std::optional<ProfileAuthRequestKind> requestKind = m_profileAuth.activeRequestKind();
    if (auto link = PlumoraWeb3LinkCallback::parse(url)) {
        co_await handleWeb3LinkCallback(context, *link, requestKind);
        co_return;
    }
    if (auto signIn = PlumoraWeb3SignInCallback::parse(url)) {
        handleWeb3SignInCallback(*signIn, requestKind);
        co_return;
    }
    // A wallet sign-in completes as an ordinary code callback, but only one that echoes the
    // nonce of the wallet request running now; any other nonce is refused before the exchange.
    const QString echoedNonce = QUrlQuery(url).queryItemValue(QStringLiteral("nonce"));
    const bool walletRequest = requestKind && requestKind->kind() == ProfileAuthRequestKind::Case::web3SignIn;
    if (walletRequest || !echoedNonce.isEmpty()) {
        const QUuid nonce = QUuid::fromString(echoedNonce);
        if (!walletRequest || nonce.isNull() || nonce != requestKind->identifier()) {
            handleWeb3SignInCallback(
                PlumoraWeb3SignInCallback{.status = PlumoraWeb3SignInCallback::Status::failed}, requestKind);
            co_return;
        }
    }
    co_await exchangeAuthCallback(context, url, requestKind);
}

QCoro::Task<> AccountAuthCallbacks::exchangeAuthCallback(TaskContext context, QUrl url,
                                                         std::optional<ProfileAuthRequestKind> requestKind)
{
    std::optional<PlumoraUserProfile> profile;
    std::exception_ptr failure;
    try {
        if (!m_profileService)
            throw accountBackendNotConfigured();
        std::function<QCoro::Task<PlumoraUserProfile>(TaskContext)> exchange = [service = m_profileService,
                                                                                url](TaskContext child) {
            return service->handleCallback(child, url);
        };
        const auto timedOut = [] { return ProfileAuthError::callbackTimedOut(); };
        profile = co_await TimedAsyncOperationRunner::run<PlumoraUserProfile>(context, callbackExchangeLimit,
                                                                              timedOut, std::move(exchange));
        profile = co_await m_appAccessGateRecordUpkeep.persistPendingProviderAppAccessGateRecordIfNeeded(
            context, *profile);
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        m_access.setPendingProviderAppAccessGateRecord(std::nullopt);
        m_request.resetProfileAuthRequestState();
        m_notices.activateProfileMenuRoute();
        m_notices.record(PlumoraDiagnosticsLogLevel::error, QStringLiteral("auth_callback_failed"));
        m_profileAuth.setStatusMessage(describeAccountError(failure));
        m_notices.setStatusMessage(requestKind ? requestKind->callbackFailureStatusMessage()
                                               : QStringLiteral("Fablewisp couldn't finish sign in"));
        m_notices.bringMenuForward();
        co_return;
    }

    const std::uint64_t generation = m_profileAuth.incrementLoadGeneration();
    const bool applied = co_await m_application.applyAuthenticatedProfileState(context, *profile, generation,
                                                                               true, true, false, true);
    if (!applied)
        co_return;
    if (requestKind && requestKind->kind() == ProfileAuthRequestKind::Case::oauthSignIn)
        m_notices.record(PlumoraDiagnosticsLogLevel::info, QStringLiteral("signed_in"),
                         {{QStringLiteral("provider"), QStringLiteral("oauth")}});
    else if (requestKind && requestKind->kind() == ProfileAuthRequestKind::Case::web3SignIn)
        m_notices.record(PlumoraDiagnosticsLogLevel::info, QStringLiteral("signed_in"),
                         {{QStringLiteral("provider"), QStringLiteral("web3")}});
    const bool onboardingFollows = m_ports.onboarding.postAuthOnboardingContinuationActiveForCurrentUser();
    m_request.resetProfileAuthRequestState();
    m_profileAuth.setMode(PlumoraProfileAuthMode::signIn);
    m_profileAuth.setPasswordDraft(QString());
    m_access.primeProfileDraftsIfNeeded();
    if (onboardingFollows) {
        m_profileAuth.setStatusMessage(std::nullopt);
        co_return;
    }
    if (!m_ports.companionPicker.companionSelectionPromptActive())
        m_notices.activateProfileMenuRoute();
    m_profileAuth.setStatusMessage(requestKind ? requestKind->callbackProfileStatusMessage() : std::nullopt);
    m_notices.setStatusMessage(requestKind ? requestKind->callbackStatusMessage(*profile)
                                           : QStringLiteral("Welcome, ") + profile->displayName);
    m_notices.bringMenuForward();
}

void AccountAuthCallbacks::handleWeb3SignInCallback(const PlumoraWeb3SignInCallback& callback,
                                                    const std::optional<ProfileAuthRequestKind>& requestKind)
{
    std::optional<QUuid> expectedNonce;
    if (requestKind && requestKind->kind() == ProfileAuthRequestKind::Case::web3SignIn)
        expectedNonce = requestKind->identifier();
    if (!expectedNonce || !callback.nonce || *callback.nonce != *expectedNonce) {
        m_profileAuth.setStatusMessage(ProfileAuthError::web3SignInNonceMismatch().errorDescription());
        m_notices.setStatusMessage(QStringLiteral("Fablewisp couldn't finish Web3 sign in"));
    } else {
        switch (callback.status) {
        case PlumoraWeb3SignInCallback::Status::cancelled:
            m_profileAuth.setStatusMessage(
                callback.message.value_or(QStringLiteral("Web3 sign in cancelled.")));
            m_notices.setStatusMessage(QStringLiteral("Web3 sign in cancelled"));
            break;
        case PlumoraWeb3SignInCallback::Status::failed:
            m_profileAuth.setStatusMessage(
                callback.message.value_or(QStringLiteral("Fablewisp couldn't finish Web3 sign in.")));
            m_notices.setStatusMessage(QStringLiteral("Fablewisp couldn't finish Web3 sign in"));
            break;
        case PlumoraWeb3SignInCallback::Status::pending:
            m_profileAuth.setStatusMessage(callback.message.value_or(
                QStringLiteral("Web3 sign in is still pending in the browser bridge.")));
            m_notices.setStatusMessage(requestKind->callbackFailureStatusMessage());
            break;
        }
        m_access.setPendingProviderAppAccessGateRecord(std::nullopt);
    }
    m_request.resetProfileAuthRequestState();
    m_notices.activateProfileMenuRoute();
    m_notices.bringMenuForward();
}

QCoro::Task<> AccountAuthCallbacks::handleWeb3LinkCallback(TaskContext context,
                                                           PlumoraWeb3LinkCallback callback,
                                                           std::optional<ProfileAuthRequestKind> requestKind)
{
    std::optional<QUuid> expected;
    if (requestKind && requestKind->kind() == ProfileAuthRequestKind::Case::web3Link)
        expected = requestKind->identifier();
    std::optional<PlumoraWeb3LinkRequestResolution> resolution;
    std::exception_ptr failure;
    try {
        if (expected && callback.requestID && *expected != *callback.requestID)
            throw ProfileAuthError::web3CallbackMismatch();
        const std::optional<QUuid> requestID = callback.requestID ? callback.requestID : expected;
        if (!requestID)
            throw SupabaseWalletLinkService::ServiceError::invalidLinkRequest();
        if (callback.status == PlumoraWeb3LinkCallback::Status::cancelled ||
            callback.status == PlumoraWeb3LinkCallback::Status::failed) {
            resolution = PlumoraWeb3LinkRequestResolution{
                .requestID = *requestID,
                .status = callback.status == PlumoraWeb3LinkCallback::Status::cancelled
                              ? PlumoraWeb3LinkRequestResolution::Status::cancelled
                              : PlumoraWeb3LinkRequestResolution::Status::failed,
                .bridgeError = callback.message,
                .expiresAt = m_clock.now()};
        } else {
            resolution = co_await m_walletLink.resolveThirdwebLinkRequest(context, *requestID);
        }
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }

    if (failure) {
        m_notices.record(PlumoraDiagnosticsLogLevel::error, QStringLiteral("web3_link_resolve_failed"));
        m_profileAuth.setStatusMessage(describeAccountError(failure));
        m_notices.setStatusMessage(requestKind ? requestKind->callbackFailureStatusMessage()
                                               : QStringLiteral("Fablewisp couldn't finish Web3 link"));
    } else {
        using Status = PlumoraWeb3LinkRequestResolution::Status;
        switch (resolution->status) {
        case Status::completed: {
            const std::uint64_t generation = m_profileAuth.incrementLoadGeneration();
            co_await m_walletLink.loadLinkedWeb3Wallet(context, generation, m_access.userProfile(), false);
            if (const auto& wallet = m_access.linkedWeb3Wallet()) {
                const QString shortAddress = shortWalletAddress(wallet->walletAddress);
                m_profileAuth.setStatusMessage(QStringLiteral("Web3 wallet linked to ") + shortAddress +
                                               QStringLiteral("."));
                m_notices.setStatusMessage(QStringLiteral("Wallet linked: ") + shortAddress);
            } else {
                m_profileAuth.setStatusMessage(QStringLiteral("Web3 wallet linked."));
                m_notices.setStatusMessage(QStringLiteral("Web3 wallet linked"));
            }
            break;
        }
        case Status::cancelled:
            m_profileAuth.setStatusMessage(
                resolution->bridgeError.value_or(QStringLiteral("Web3 linking cancelled.")));
            m_notices.setStatusMessage(QStringLiteral("Web3 link cancelled"));
            break;
        case Status::failed:
            m_profileAuth.setStatusMessage(
                resolution->bridgeError.value_or(QStringLiteral("Fablewisp couldn't finish the Web3 link.")));
            m_notices.setStatusMessage(QStringLiteral("Fablewisp couldn't finish Web3 link"));
            break;
        case Status::expired:
            m_profileAuth.setStatusMessage(resolution->bridgeError.value_or(
                QStringLiteral("The wallet-link request expired before the browser bridge finished.")));
            m_notices.setStatusMessage(QStringLiteral("Web3 link expired"));
            break;
        case Status::pending:
            m_profileAuth.setStatusMessage(QStringLiteral(
                "Fablewisp is still waiting for the hosted wallet bridge to confirm this link. Open "
                "the Profile tab again after the browser flow finishes."));
            m_notices.setStatusMessage(QStringLiteral("Web3 link still pending"));
            break;
        }
    }
    m_request.resetProfileAuthRequestState();
    m_notices.activateProfileMenuRoute();
    m_notices.bringMenuForward();
}

} // namespace plumora
