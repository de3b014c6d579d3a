#include "PlumoraApp/Account/BackendAccountServices.h"

#include "PlumoraServices/Backend/SupabaseProfileService.h"
#include "PlumoraServices/Backend/SupabaseWalletLinkService.h"

namespace plumora {

std::optional<PlumoraUserProfile> BackendAccountProfileService::locallyPersistedProfile() const
{
    return m_service.locallyPersistedProfile();
}

std::optional<PlumoraUserProfile> BackendAccountProfileService::currentProfile() const
{
    return m_service.currentProfile();
}

QCoro::Task<PlumoraUserProfile> BackendAccountProfileService::signIn(TaskContext context, QString email,
                                                                     QString password)
{
    co_return co_await m_service.signIn(context, std::move(email), std::move(password));
}

QCoro::Task<AccountSignUpResult>
BackendAccountProfileService::signUp(TaskContext context, QString email, QString password,
                                     QString displayName, std::optional<PlumoraAppAccessGateRecord> record)
{
    const SupabaseProfileService::SignUpResult result = co_await m_service.signUp(
        context, std::move(email), std::move(password), std::move(displayName), std::move(record));
    co_return AccountSignUpResult{result.profile, result.requiresEmailConfirmation};
}

QCoro::Task<std::vector<PlumoraProfileOAuthProvider>>
BackendAccountProfileService::offeredOAuthProviders(TaskContext context)
{
    co_return co_await m_service.offeredOAuthProviders(context);
}

QUrl BackendAccountProfileService::oauthSignInURL(PlumoraProfileOAuthProvider provider)
{
    return m_service.oauthSignInURL(provider);
}

QString BackendAccountProfileService::beginCodeExchange()
{
    return m_service.beginCodeExchange();
}

QCoro::Task<PlumoraUserProfile> BackendAccountProfileService::handleCallback(TaskContext context, QUrl url)
{
    co_return co_await m_service.handleCallback(context, std::move(url));
}

QCoro::Task<> BackendAccountProfileService::signOut(TaskContext context, BackendSessionErasure erasure)
{
    co_await m_service.signOut(context, erasure);
}

QCoro::Task<AccountPublicIdentity> BackendAccountProfileService::ensurePlumoraIdentity(TaskContext context)
{
    const SupabaseProfileService::PlumoraIdentity identity =
        co_await m_service.ensurePlumoraIdentity(context);
    co_return AccountPublicIdentity{identity.username, identity.discriminator};
}

QCoro::Task<PlumoraUserProfile> BackendAccountProfileService::uploadAvatar(TaskContext context,
                                                                           QByteArray jpeg)
{
    co_return co_await m_service.uploadAvatar(context, std::move(jpeg));
}

QCoro::Task<PlumoraUserProfile> BackendAccountProfileService::updateDisplayName(TaskContext context,
                                                                                QString displayName)
{
    co_return co_await m_service.updateDisplayName(context, std::move(displayName));
}

QCoro::Task<PlumoraUserProfile>
BackendAccountProfileService::updateAppAccessGateRecord(TaskContext context,
                                                        PlumoraAppAccessGateRecord record)
{
    co_return co_await m_service.updateAppAccessGateRecord(context, std::move(record));
}

QCoro::Task<PlumoraUserProfile> BackendAccountProfileService::recordOnboardingCompleted(TaskContext context)
{
    co_return co_await m_service.recordOnboardingCompleted(context);
}

QCoro::Task<std::optional<PlumoraLinkedWallet>>
BackendAccountWalletLinkService::currentThirdwebWallet(TaskContext context)
{
    co_return co_await m_service.currentThirdwebWallet(context);
}

QCoro::Task<PlumoraWeb3LinkRequestResolution>
BackendAccountWalletLinkService::thirdwebLinkRequestStatus(TaskContext context, QUuid requestID)
{
    co_return co_await m_service.thirdwebLinkRequestStatus(context, requestID);
}

bool BackendAccountWalletLinkService::isQuietWalletLoadFailure(std::exception_ptr error) const
{
    try {
        std::rethrow_exception(error);
    } catch (const SupabaseWalletLinkService::ServiceError& failure) {
        return failure.kind() == SupabaseWalletLinkService::ServiceError::Kind::missingAuthenticatedUser ||
               failure.kind() == SupabaseWalletLinkService::ServiceError::Kind::walletLinkingUnavailable;
    } catch (...) {
    }
    return false;
}

} // namespace plumora
