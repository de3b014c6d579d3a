#pragma once

#include "PlumoraApp/Account/AccountServices.h"

namespace plumora {

class SupabaseProfileService;
class SupabaseWalletLinkService;

// The account part's backend operations over the hosted backend's profile and wallet services.
class BackendAccountProfileService final : public AccountProfileService
{
public:
    explicit BackendAccountProfileService(SupabaseProfileService& service) : m_service(service) {}

    std::optional<PlumoraUserProfile> locallyPersistedProfile() const override;
    std::optional<PlumoraUserProfile> currentProfile() const override;
    QCoro::Task<PlumoraUserProfile> signIn(TaskContext context, QString email, QString password) override;
    QCoro::Task<AccountSignUpResult> signUp(TaskContext context, QString email, QString password,
                                            QString displayName,
                                            std::optional<PlumoraAppAccessGateRecord> record) override;
    QCoro::Task<std::vector<PlumoraProfileOAuthProvider>> offeredOAuthProviders(TaskContext context) override;
    QUrl oauthSignInURL(PlumoraProfileOAuthProvider provider) override;
    QString beginCodeExchange() override;
    QCoro::Task<PlumoraUserProfile> handleCallback(TaskContext context, QUrl url) override;
    QCoro::Task<> signOut(TaskContext context, BackendSessionErasure erasure) override;
    QCoro::Task<AccountPublicIdentity> ensurePlumoraIdentity(TaskContext context) override;
    QCoro::Task<PlumoraUserProfile> uploadAvatar(TaskContext context, QByteArray jpeg) override;
    QCoro::Task<PlumoraUserProfile> updateDisplayName(TaskContext context, QString displayName) override;
    QCoro::Task<PlumoraUserProfile> updateAppAccessGateRecord(TaskContext context,
                                                              PlumoraAppAccessGateRecord record) override;
    QCoro::Task<PlumoraUserProfile> recordOnboardingCompleted(TaskContext context) override;

private:
    SupabaseProfileService& m_service;
};

class BackendAccountWalletLinkService final : public AccountWalletLinkService
{
public:
    explicit BackendAccountWalletLinkService(SupabaseWalletLinkService& service) : m_service(service) {}

    QCoro::Task<std::optional<PlumoraLinkedWallet>> currentThirdwebWallet(TaskContext context) override;
    QCoro::Task<PlumoraWeb3LinkRequestResolution> thirdwebLinkRequestStatus(TaskContext context,
                                                                            QUuid requestID) override;
    bool isQuietWalletLoadFailure(std::exception_ptr error) const override;

private:
    SupabaseWalletLinkService& m_service;
};

} // namespace plumora
