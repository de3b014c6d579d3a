#include "PlumoraApp/Account/SupabaseAccountServices.h"

#include "PlumoraServices/Backend/SupabaseProfileService.h"
#include "PlumoraServices/Backend/SupabaseWalletLinkService.h"

namespace plumora {

std::optional<PlumoraUserProfile> SupabaseAccountProfileService::locallyPersistedProfile() const
{
    return m_service.locallyPersistedProfile();
}

std::optional<PlumoraUserProfile> SupabaseAccountProfileService::currentProfile() const
{
    return m_service.currentProfile();
}

QCoro::Task<PlumoraUserProfile> SupabaseAccountProfileService::signIn(TaskContext context, QString email,
                                                                      QString password)
{
    co_return co_await m_service.signIn(context, std::move(email), std::move(password));
}

QCoro::Task<AccountSignUpResult>
SupabaseAccountProfileService::signUp(TaskContext context, QString email, QString password,
                                      QString displayName, std::optional<PlumoraAppAccessGateRecord> record)
{
    const SupabaseProfileService::SignUpResult result = co_await m_service.signUp(
        context, std::move(email), std::move(password), std::move(displayName), std::move(record));
    co_return AccountSignUpResult{result.profile, result.requiresEmailConfirmation};
}

QUrl SupabaseAccountProfileService::oauthSignInURL(PlumoraProfileOAuthProvider provider)
{
    return m_service.oauthSignInURL(provider);
}

QString SupabaseAccountProfileService::beginCodeExchange()
{
    return m_service.beginCodeExchange();
}

QCoro::Task<PlumoraUserProfile> SupabaseAccountProfileService::handleCallback(TaskContext context, QUrl url)
{
    co_return co_await m_service.handleCallback(context, std::move(url));
}

QCoro::Task<> SupabaseAccountProfileService::signOut(TaskContext context, BackendSessionErasure erasure)
{
    co_await m_service.signOut(context, erasure);
}

QCoro::Task<AccountPublicIdentity> SupabaseAccountProfileService::ensurePlumoraIdentity(TaskContext context)
{
    const SupabaseProfileService::PlumoraIdentity identity =
        co_await m_service.ensurePlumoraIdentity(context);
    co_return AccountPublicIdentity{identity.username, identity.discriminator};
}

QCoro::Task<PlumoraUserProfile> SupabaseAccountProfileService::uploadAvatar(TaskContext context,
                                                                            QByteArray jpeg)
{
    co_return co_await m_service.uploadAvatar(context, std::move(jpeg));
}

QCoro::Task<PlumoraUserProfile> SupabaseAccountProfileService::updateDisplayName(TaskContext context,
                                                                                 QString displayName)
{
    co_return co_await m_service.updateDisplayName(context, std::move(displayName));
}

QCoro::Task<PlumoraUserProfile>
SupabaseAccountProfileService::updateAppAccessGateRecord(TaskContext context,
                                                         PlumoraAppAccessGateRecord record)
{
    co_return co_await m_service.updateAppAccessGateRecord(context, std::move(record));
}

QCoro::Task<PlumoraUserProfile> SupabaseAccountProfileService::recordOnboardingCompleted(TaskContext context)
{
    co_return co_await m_service.recordOnboardingCompleted(context);
}

QCoro::Task<std::optional<PlumoraLinkedWallet>>
SupabaseAccountWalletLinkService::currentThirdwebWallet(TaskContext context)
{
    co_return co_await m_service.currentThirdwebWallet(context);
}

QCoro::Task<PlumoraWeb3LinkRequestResolution>
SupabaseAccountWalletLinkService::thirdwebLinkRequestStatus(TaskContext context, QUuid requestID)
{
    co_return co_await m_service.thirdwebLinkRequestStatus(context, requestID);
}

bool SupabaseAccountWalletLinkService::isQuietWalletLoadFailure(std::exception_ptr error) const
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
