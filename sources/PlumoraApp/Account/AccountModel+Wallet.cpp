#include "PlumoraApp/Account/AccountModel.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Access/ProfileAuthError.h"
#include "PlumoraApp/Account/AccountPorts.h"
#include "PlumoraApp/Account/AccountServices.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraServices/Backend/SupabaseWalletLinkService.h"

#include <array>

namespace plumora {

namespace {

// The link's outcome is polled a few times while the bridge finishes writing it.
constexpr std::array<std::chrono::milliseconds, 5> linkPollDelays{
    std::chrono::milliseconds(0), std::chrono::milliseconds(350), std::chrono::milliseconds(600),
    std::chrono::milliseconds(900), std::chrono::milliseconds(1200)};

QString shortWalletAddress(const QString& address)
{
    if (address.size() <= 12)
        return address;
    return address.left(6) + QStringLiteral("...") + address.right(4);
}

} // namespace

QCoro::Task<> AccountModel::handleWeb3LinkCallback(TaskContext context, PlumoraWeb3LinkCallback callback,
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
            resolution = co_await resolveThirdwebLinkRequest(context, *requestID);
        }
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }

    if (failure) {
        record(PlumoraDiagnosticsLogLevel::error, QStringLiteral("web3_link_resolve_failed"));
        m_profileAuth->setStatusMessage(describe(failure));
        setStatusMessage(requestKind ? requestKind->callbackFailureStatusMessage()
                                     : QStringLiteral("Fablewisp couldn't finish Web3 link"));
    } else {
        using Status = PlumoraWeb3LinkRequestResolution::Status;
        switch (resolution->status) {
        case Status::completed: {
            const std::uint64_t generation = m_profileAuth->incrementLoadGeneration();
            co_await loadLinkedWeb3Wallet(context, generation, std::nullopt, false);
            if (const auto& wallet = m_access.linkedWeb3Wallet()) {
                const QString shortAddress = shortWalletAddress(wallet->walletAddress);
                m_profileAuth->setStatusMessage(QStringLiteral("Web3 wallet linked to ") + shortAddress +
                                                QStringLiteral("."));
                setStatusMessage(QStringLiteral("Wallet linked: ") + shortAddress);
            } else {
                m_profileAuth->setStatusMessage(QStringLiteral("Web3 wallet linked."));
                setStatusMessage(QStringLiteral("Web3 wallet linked"));
            }
            break;
        }
        case Status::cancelled:
            m_profileAuth->setStatusMessage(
                resolution->bridgeError.value_or(QStringLiteral("Web3 linking cancelled.")));
            setStatusMessage(QStringLiteral("Web3 link cancelled"));
            break;
        case Status::failed:
            m_profileAuth->setStatusMessage(
                resolution->bridgeError.value_or(QStringLiteral("Fablewisp couldn't finish the Web3 link.")));
            setStatusMessage(QStringLiteral("Fablewisp couldn't finish Web3 link"));
            break;
        case Status::expired:
            m_profileAuth->setStatusMessage(resolution->bridgeError.value_or(
                QStringLiteral("The wallet-link request expired before the browser bridge finished.")));
            setStatusMessage(QStringLiteral("Web3 link expired"));
            break;
        case Status::pending:
            m_profileAuth->setStatusMessage(QStringLiteral(
                "Fablewisp is still waiting for the hosted wallet bridge to confirm this link. Open "
                "the Profile tab again after the browser flow finishes."));
            setStatusMessage(QStringLiteral("Web3 link still pending"));
            break;
        }
    }
    resetProfileAuthRequestState();
    activateProfileMenuRoute();
    bringMenuForward();
}

QCoro::Task<PlumoraWeb3LinkRequestResolution> AccountModel::resolveThirdwebLinkRequest(TaskContext context,
                                                                                       QUuid requestID)
{
    if (!m_walletLinkService)
        throw accountBackendNotConfigured();
    std::optional<PlumoraWeb3LinkRequestResolution> last;
    for (const auto delay : linkPollDelays) {
        if (delay.count() > 0)
            co_await context.sleepTolerant(delay);
        last = co_await m_walletLinkService->thirdwebLinkRequestStatus(context, requestID);
        if (last->status != PlumoraWeb3LinkRequestResolution::Status::pending)
            co_return PlumoraWeb3LinkRequestResolution(*last);
    }
    if (last)
        co_return PlumoraWeb3LinkRequestResolution(*last);
    co_return PlumoraWeb3LinkRequestResolution{.requestID = requestID, .expiresAt = m_clock.now()};
}

QCoro::Task<> AccountModel::loadLinkedWeb3Wallet(TaskContext context, std::uint64_t loadGeneration,
                                                 std::optional<PlumoraUserProfile> profile,
                                                 bool suppressMissingSchema)
{
    const PlumoraUserProfile subject = profile.value_or(userProfile());
    if (!subject.isAuthenticated) {
        if (isCurrentGeneration(loadGeneration))
            m_access.setLinkedWeb3Wallet(std::nullopt);
        co_return;
    }
    std::optional<PlumoraLinkedWallet> wallet;
    std::exception_ptr failure;
    try {
        if (!m_walletLinkService)
            throw accountBackendNotConfigured();
        wallet = co_await m_walletLinkService->currentThirdwebWallet(context);
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!isCurrentGeneration(loadGeneration))
        co_return;
    if (!failure) {
        m_access.setLinkedWeb3Wallet(wallet);
        co_return;
    }
    m_access.setLinkedWeb3Wallet(std::nullopt);
    if (suppressMissingSchema && m_walletLinkService &&
        m_walletLinkService->isQuietWalletLoadFailure(failure))
        co_return;
    m_profileAuth->setStatusMessage(describe(failure));
}

} // namespace plumora
