#include "PlumoraApp/Account/AccountWalletLink.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountServices.h"
#include "PlumoraApp/Account/ProfileAuthController.h"
#include "PlumoraAppSupport/Clock.h"

#include <array>

namespace plumora {

namespace {

// The link's outcome is polled a few times while the bridge finishes writing it.
constexpr std::array<std::chrono::milliseconds, 5> linkPollDelays{
    std::chrono::milliseconds(0), std::chrono::milliseconds(350), std::chrono::milliseconds(600),
    std::chrono::milliseconds(900), std::chrono::milliseconds(1200)};

} // namespace

AccountWalletLink::AccountWalletLink(Parts parts) : m_parts(parts) {}

QCoro::Task<PlumoraWeb3LinkRequestResolution>
AccountWalletLink::resolveThirdwebLinkRequest(TaskContext context, QUuid requestID)
{
    if (!m_parts.service)
        throw accountBackendNotConfigured();
    std::optional<PlumoraWeb3LinkRequestResolution> last;
    for (const auto delay : linkPollDelays) {
        if (delay.count() > 0)
            co_await context.sleepTolerant(delay);
        last = co_await m_parts.service->thirdwebLinkRequestStatus(context, requestID);
        if (last->status != PlumoraWeb3LinkRequestResolution::Status::pending)
            co_return PlumoraWeb3LinkRequestResolution(*last);
    }
    if (last)
        co_return PlumoraWeb3LinkRequestResolution(*last);
    co_return PlumoraWeb3LinkRequestResolution{.requestID = requestID, .expiresAt = m_parts.clock.now()};
}

QCoro::Task<> AccountWalletLink::loadLinkedWeb3Wallet(TaskContext context, std::uint64_t loadGeneration,
                                                      PlumoraUserProfile subject, bool suppressMissingSchema)
{
    const auto current = [this, loadGeneration] {
        return m_parts.profileAuth.loadGeneration() == loadGeneration;
    };
    if (!subject.isAuthenticated) {
        if (current())
            m_parts.access.setLinkedWeb3Wallet(std::nullopt);
        co_return;
    }
    std::optional<PlumoraLinkedWallet> wallet;
    std::exception_ptr failure;
    try {
        if (!m_parts.service)
            throw accountBackendNotConfigured();
        wallet = co_await m_parts.service->currentThirdwebWallet(context);
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!current())
        co_return;
    if (!failure) {
        m_parts.access.setLinkedWeb3Wallet(wallet);
        co_return;
    }
    m_parts.access.setLinkedWeb3Wallet(std::nullopt);
    if (suppressMissingSchema && m_parts.service && m_parts.service->isQuietWalletLoadFailure(failure))
        co_return;
    m_parts.profileAuth.setStatusMessage(describeAccountError(failure));
}

} // namespace plumora
